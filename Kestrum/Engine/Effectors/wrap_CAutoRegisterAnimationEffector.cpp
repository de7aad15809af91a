#include <string>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/EngineOwned.h"
#include "Kestrum/Engine/Effectors/CAutoRegisterAnimationEffector.h"

namespace {

using Kestrum::CAutoRegisterAnimationEffector;
using ZOLTFramework::CEntity;

void AttachToEntity(CAutoRegisterAnimationEffector& effector, CEntity* target) { effector.AttachToFromScript(target); }
void AttachToName(CAutoRegisterAnimationEffector& effector, const std::string& fullName) {
  effector.AttachTo(fullName);
}
// Without a target the effector changes nothing.
void Detach(CAutoRegisterAnimationEffector& effector) { effector.Detach(); }

}  // namespace

// "AutoRegAnimationEffector", the effector scripts create: registered with the
// entity manager at once, attached to an entity or to a dotted full name.
bool BindAutoRegAnimationEffector() {
  using luabind::class_;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[
      class_<CAutoRegisterAnimationEffector, Kestrum::CAnimationEffectorEx,
             Kestrum::EngineOwned<CAutoRegisterAnimationEffector>>("AutoRegAnimationEffector")
          .def(luabind::constructor<>())
          .def("AttachTo", &AttachToEntity)
          .def("AttachTo", &AttachToName)
          .def("Detach", &Detach),
      luabind::def("CreateAnimationEffector", &Kestrum::CreateAnimationEffector)];
  return true;
}
