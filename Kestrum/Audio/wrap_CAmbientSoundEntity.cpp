/*
 * Registers `CAmbientSoundEntity` with the script manager's Lua state through luabind as
 * "AmbientSoundEntity", a subclass of the bound `CEntity`, along with the global factory
 * `CreateAmbientSoundEntity`. Each method is bound straight to the C++ member, with no wrapper.
 */
#include "Kestrum/Audio/CAmbientSoundEntity.h"
#include "Kestrum/Core/ScriptManager.h"

// "AmbientSoundEntity": an ambient track driven as an entity.
bool BindAmbientSoundEntity() {
  using Kestrum::CAmbientSoundEntity;
  using ZOLTFramework::CEntity;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CAmbientSoundEntity, CEntity>("AmbientSoundEntity")
                         .def("PlayAmbientSound", &CAmbientSoundEntity::PlayAmbientSound)
                         .def("StopAmbientSound", &CAmbientSoundEntity::StopAmbientSound)
                         .def("PauseAmbientSound", &CAmbientSoundEntity::PauseAmbientSound)
                         .def("SetVolume", &CAmbientSoundEntity::SetVolume)
                         .def("GetVolume", &CAmbientSoundEntity::GetVolume)
                         .def("SetFadingRate", &CAmbientSoundEntity::SetFadingRate)
                         .def("GetFadingRate", &CAmbientSoundEntity::GetFadingRate)
                         .def("IsFading", &CAmbientSoundEntity::IsFading)
                         .def("IsPlaying", &CAmbientSoundEntity::IsPlaying),
                     luabind::def("CreateAmbientSoundEntity", &Kestrum::CreateAmbientSoundEntity)];
  // There is no failure path here; the result is always true.
  return true;
}
