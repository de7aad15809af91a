/*
 * Registers the sprite entity with the script state as "Sprite", deriving from CEntity and
 * EngineOwned, with a no-argument constructor and a global CreateSpriteEntity factory.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CSpriteExEntity.h"
#include "Kestrum/Engine/EngineOwned.h"

// "Sprite": an entity drawing one texture. SetColor takes a number (the
// colour it draws with) or a colour text (the sprite's own vertex colours).
bool BindSprite() {
  using Kestrum::CSpriteExEntity;
  using ZOLTFramework::CEntity;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // AttachTo maps to the entity's AttachToFromScript. Each SetColor entry needs an explicit cast
  // to pick its C++ overload, and luabind chooses between the two by the Lua argument type at call
  // time.
  luabind::module(L)[luabind::class_<CSpriteExEntity, CEntity, Kestrum::EngineOwned<CSpriteExEntity>>("Sprite")
                         .def(luabind::constructor<>())
                         .def("AttachTo", &CEntity::AttachToFromScript)
                         .def("SetSprite", &CSpriteExEntity::SetSprite)
                         .def("SetHotSpot", &CSpriteExEntity::SetHotSpot)
                         .def("GetTextureRect", &CSpriteExEntity::GetTextureRect)
                         .def("SetTextureRect", &CSpriteExEntity::SetTextureRect)
                         .def("SetColor", static_cast<void (CSpriteExEntity::*)(uint32_t)>(&CSpriteExEntity::SetColor))
                         .def("SetColor", static_cast<void (CSpriteExEntity::*)(const std::string&)>(
                                              &CSpriteExEntity::SetColor)),
                     luabind::def("CreateSpriteEntity", &Kestrum::CreateSpriteEntity)];
  // Always true.
  return true;
}
