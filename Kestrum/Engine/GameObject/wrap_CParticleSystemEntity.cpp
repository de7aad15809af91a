/*
 * Registers the particle-emitter entity class and its factory function in the script engine's Lua
 * state. Scripts can then make an emitter, reach its hge particle system and choose whether it
 * follows its entity's angle and opacity.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/EngineOwned.h"
#include "Kestrum/Engine/GameObject/CParticleSystemEntity.h"
#include "hge/hgeParticleSystem.h"

using Kestrum::CParticleSystemEntity;

// "CParticleSystemEntity": one particle emitter in the entity tree. Script-
// made ones belong to the entity manager, never to the collector.
bool BindParticleSystemEntity() {
  using luabind::class_;
  using luabind::def;
  // Every binding goes into the Lua state that the script manager's Instance() hands out.
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // Naming CEntity as the base lets entity methods bound elsewhere work on emitters as well. The
  // factory is registered in the same module call as the class.
  luabind::module(L)[class_<CParticleSystemEntity, ZOLTFramework::CEntity,
                            Kestrum::EngineOwned<CParticleSystemEntity>>("CParticleSystemEntity")
                         .def(luabind::constructor<>())
                         .def("GetParticleSystem", &CParticleSystemEntity::GetParticleSystem)
                         .def("SetGeneration", &CParticleSystemEntity::SetGeneration)
                         .def("AffectedByEntityAngle", &CParticleSystemEntity::AffectedByEntityAngle)
                         .def("AffectedByOpacity", &CParticleSystemEntity::AffectedByOpacity),
                     def("CreateParticleSystemEntity", &Kestrum::CreateParticleSystemEntity)];
  // The result is always true; nothing here reports a failure through it.
  return true;
}
