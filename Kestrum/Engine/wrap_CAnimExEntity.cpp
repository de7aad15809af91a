/*
 * Exposes the animation-drawing entity class and its factory to Lua scripts. The class gets
 * setters for the animation resource, its frame, flip, colour and blend mode, and the entity's
 * position, scale and depth.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimExEntity.h"
#include "Kestrum/Engine/EngineOwned.h"
#include "hge/hgeAnimation.h"

// "AnimEntity": an entity drawing one animation resource. SetXY and SetZ
// are the entity's own setters under the older names.
bool BindAnimEntity() {
  using Kestrum::CAnimExEntity;
  using ZOLTFramework::CEntity;
  // The bindings go into the Lua state given by the script manager's Instance().
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // SetAnimRef is cast to its string-taking member pointer to pick that one overload. Each of
  // SetPosXY and SetPosZ is bound under two Lua names that call the same member.
  luabind::module(L)[luabind::class_<CAnimExEntity, CEntity, Kestrum::EngineOwned<CAnimExEntity>>("AnimEntity")
                         .def(luabind::constructor<>())
                         .def("SetAnimRef", static_cast<void (CAnimExEntity::*)(const std::string&)>(
                                                &CAnimExEntity::SetAnimRef))
                         .def("SetHotSpot", &CAnimExEntity::SetHotSpot)
                         .def("Play", &CAnimExEntity::Play)
                         .def("SetFrame", &CAnimExEntity::SetFrame)
                         .def("SetFlip", &CAnimExEntity::SetFlip)
                         .def("SetXY", &CAnimExEntity::SetPosXY)
                         .def("SetPosXY", &CAnimExEntity::SetPosXY)
                         .def("SetScaleXY", &CAnimExEntity::SetScaleXY)
                         .def("SetZ", &CAnimExEntity::SetPosZ)
                         .def("SetPosZ", &CAnimExEntity::SetPosZ)
                         .def("SetColor", &CAnimExEntity::SetColor)
                         .def("SetBlendMode", &CAnimExEntity::SetBlendMode)
                         .def("SetMode", &CAnimExEntity::SetMode)
                         .def("GetAnimation", &CAnimExEntity::GetAnimation),
                     luabind::def("CreateAnimationEntity", &Kestrum::CreateAnimationEntity)];
  // Always true; no step here reports failure through the result.
  return true;
}
