/*
 * Binds CGameObjectBase to Lua with its two bases, so base-class calls work on game objects too,
 * and adds the free IsIntersect pixel test. No constructor is bound, so scripts only work with
 * objects that other calls hand them.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "Kestrum/Engine/GameObject/CParticleSystemEntity.h"
#include "Kestrum/Engine/GameObject/IsIntersect.h"

namespace {

using Kestrum::CGameObjectBase;

// A wrapper that returns the name as a std::string by value, whatever type GetName returns.
std::string GetName(const CGameObjectBase& object) { return object.GetName(); }

}  // namespace

// "CGameObjectBase": the game object scripts look up on game screens, with
// its animation and particle systems; and the pixel overlap test.
bool BindGameObjectBase() {
  using luabind::class_;
  using luabind::def;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[class_<CGameObjectBase, luabind::bases<Kestrum::CAutoRegisterEntity, Kestrum::CRenderClipper>>(
                         "CGameObjectBase")
                         .def("GetName", &GetName)
                         .def("GetAnimation", &CGameObjectBase::GetAnimation)
                         .def("SetAnimation", &CGameObjectBase::SetAnimation)
                         .def("AddParticleSystem", &CGameObjectBase::AddParticleSystem)
                         .def("HasParticleSystem", &CGameObjectBase::HasParticleSystem)
                         .def("GetParticleSystem", &CGameObjectBase::GetParticleSystem)
                         .def("DeleteParticleSystem", &CGameObjectBase::DeleteParticleSystem)
                         .def("ResetParticleSystem", &CGameObjectBase::ResetParticleSystem)
                         .def("Update", &CGameObjectBase::Update),
                     def("IsIntersect", &Kestrum::IsIntersect)];
  return true;
}
