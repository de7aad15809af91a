/*
 * Registers `CSoundEntity` with Lua through luabind as "SoundEntity", a subclass of `CEntity`,
 * along with the global factory `CreateSoundEntity`. The methods are bound straight to the
 * members. The frame hooks `Update`, `Stop` and `Go` are left out of this table, so scripts drive
 * only the play, fade, volume and position calls.
 */
#include "Kestrum/Audio/CSoundEntity.h"
#include "Kestrum/Core/ScriptManager.h"

// "SoundEntity": a sound track driven as an entity.
bool BindSoundEntity() {
  using Kestrum::CSoundEntity;
  using ZOLTFramework::CEntity;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // `SetVolume` is virtual, so a call from a script on a derived entity reaches its override.
  // "ReleaseTrack" lets a script drop the track pointer without stopping the track.
  luabind::module(L)[luabind::class_<CSoundEntity, CEntity>("SoundEntity")
                         .def("PlaySound", &CSoundEntity::PlaySound)
                         .def("StopSound", &CSoundEntity::StopSound)
                         .def("PauseSound", &CSoundEntity::PauseSound)
                         .def("SetVolume", &CSoundEntity::SetVolume)
                         .def("SetCyclic", &CSoundEntity::SetCyclic)
                         .def("SetFadeOnPlay", &CSoundEntity::SetFadeOnPlay)
                         .def("SetFadeOnStop", &CSoundEntity::SetFadeOnStop)
                         .def("IsFadeOnPlay", &CSoundEntity::IsFadeOnPlay)
                         .def("IsFadeOnStop", &CSoundEntity::IsFadeOnStop)
                         .def("SetFading", &CSoundEntity::SetFading)
                         .def("IsFading", &CSoundEntity::IsFading)
                         .def("SetFadingRate", &CSoundEntity::SetFadingRate)
                         .def("GetFadingRate", &CSoundEntity::GetFadingRate)
                         .def("SetStreamResetOnPlay", &CSoundEntity::SetStreamResetOnPlay)
                         .def("GetDuration", &CSoundEntity::GetDuration)
                         .def("GetPosition", &CSoundEntity::GetPosition)
                         .def("SetPosition", &CSoundEntity::SetPosition)
                         .def("IsPlaying", &CSoundEntity::IsPlaying)
                         .def("ReleaseTrack", &CSoundEntity::ReleaseTrack),
                     luabind::def("CreateSoundEntity", &Kestrum::CreateSoundEntity)];
  // Nothing here can fail; the result is always true.
  return true;
}
