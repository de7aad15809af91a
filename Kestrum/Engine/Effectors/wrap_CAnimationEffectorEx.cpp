/*
 * Registers two script classes. "ZOLTAnimationEffector" stands for the base keyframe effector and
 * offers only SetAnimationTime. "AnimationEffector" stands for CAnimationEffectorEx: scripts can
 * construct it, and it is held through EngineOwned. Its base members bind straight to the
 * framework class, and its window and delay members bind to the derived class.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/EngineOwned.h"
#include "Kestrum/Engine/Effectors/CAnimationEffectorEx.h"

namespace {

using Kestrum::CAnimationEffectorEx;
using ZOLTFramework::CAnimationEffector;
using ZOLTFramework::CEntity;

// The script classes of effectors do not derive from "CEntity": the entity
// operations they offer are passed on here.
void AttachTo(CAnimationEffectorEx& effector, CEntity* target) { effector.AttachToFromScript(target); }
void Stop(CAnimationEffectorEx& effector) { effector.Stop(); }
void Go(CAnimationEffectorEx& effector) { effector.Go(); }
bool IsPaused(const CAnimationEffectorEx& effector) { return effector.IsPaused(); }
// Each wrapper calls the effector's entity member of the same name.
void Destroy(CAnimationEffectorEx& effector) { effector.Destroy(); }

}  // namespace

// "ZOLTAnimationEffector" and "AnimationEffector": the keyframe effector with
// its delay and life-time window. Tracks are numbered 1 to 7; mode bits are
// 1 reverse, 4 loop, 8 ping-pong.
bool BindAnimationEffector() {
  using luabind::class_;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // PlayAt, SetToStart and SetToFinish are the derived versions, which also apply the window. Play
  // and Resume are the base members and leave any pending delay as it is.
  luabind::module(L)[
      class_<CAnimationEffector>("ZOLTAnimationEffector").def("SetAnimationTime", &CAnimationEffector::SetAnimationTime),
      class_<CAnimationEffectorEx, CAnimationEffector, Kestrum::EngineOwned<CAnimationEffectorEx>>("AnimationEffector")
          .def(luabind::constructor<>())
          .def("AttachTo", &AttachTo)
          .def("SetMode", &CAnimationEffector::SetMode)
          .def("SetKey", &CAnimationEffector::SetKey)
          .def("Play", &CAnimationEffector::Play)
          .def("Resume", &CAnimationEffector::Resume)
          .def("Stop", &Stop)
          .def("Go", &Go)
          .def("IsPaused", &IsPaused)
          .def("Destroy", &Destroy)
          .def("SetLifeTime", &CAnimationEffectorEx::SetLifeTime)
          .def("GetAnimationTime", &CAnimationEffector::GetAnimationTime)
          .def("SetAnimationTime", &CAnimationEffector::SetAnimationTime)
          .def("PlayAt", &CAnimationEffectorEx::PlayAt)
          .def("SetToStart", &CAnimationEffectorEx::SetToStart)
          .def("SetToFinish", &CAnimationEffectorEx::SetToFinish)
          .def("EraseAllKeys", &CAnimationEffector::EraseAllKeys)
          .def("SetCurrentTime", &CAnimationEffector::SetCurrentTime)
          .def("IsSmoothMode", &CAnimationEffector::IsSmoothMode)
          .def("SetSmoothMode", &CAnimationEffector::SetSmoothMode)
          .def("IsDestroysOnEnd", &CAnimationEffector::IsDestroysOnEnd)
          .def("GetCurrentTime", &CAnimationEffector::GetCurrentTime)
          .def("SetDestroysOnEnd", &CAnimationEffector::SetDestroysOnEnd)
          .def("SetKeysMode", &CAnimationEffector::SetKeysMode)];
  // Always true; nothing here turns a binding failure into false.
  return true;
}
