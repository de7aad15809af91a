/*
 * Registers `CMusicEntity` with Lua through luabind as "MusicEntity", a subclass of `CEntity`,
 * along with the global factory `CreateMusicEntity`. Three free wrappers turn script arguments
 * into C++ end callbacks: none, the name of a global function, or a method name plus the object to
 * call it on. The callback runs later, when the track ends, through the script manager singleton.
 */
#include "Kestrum/Audio/CMusicEntity.h"
#include "Kestrum/Core/KeptScriptValue.h"
#include "Kestrum/Core/ScriptManager.h"

namespace {

using Kestrum::CMusicEntity;

// The member `PlayMusic` is overloaded, so its address would be ambiguous; this wrapper fixes the
// one-argument form.
void PlayMusic(CMusicEntity& entity, bool fade) { entity.PlayMusic(fade); }

// The end calls the global function of that name.
void PlayMusicThenCall(CMusicEntity& entity, bool fade, const std::string& function) {
  // The function name is copied into the lambda, so it outlives the script's argument.
  entity.PlayMusic(fade, [function] { Kestrum::CScriptManager::Instance().CallFunction(function); });
}

// The end calls object:method(); the object is held until then, or until
// the callback is dropped.
void PlayMusicThenCallMethod(CMusicEntity& entity, bool fade, const std::string& method,
                             const luabind::object& object) {
  entity.PlayMusic(fade, [method, object = Kestrum::KeepScriptValue(object)] {
    Kestrum::CScriptManager::Instance().CallMethod(object, method);
  });
}

}  // namespace

// "MusicEntity": a music track driven as an entity.
bool BindMusicEntity() {
  using ZOLTFramework::CEntity;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // The three "PlayMusic" entries form one overloaded script method, chosen by the arguments
  // given: (fade), (fade, function name) or (fade, method name, object).
  luabind::module(L)[luabind::class_<CMusicEntity, CEntity>("MusicEntity")
                         .def("PlayMusic", &PlayMusic)
                         .def("PlayMusic", &PlayMusicThenCall)
                         .def("PlayMusic", &PlayMusicThenCallMethod)
                         .def("StopMusic", &CMusicEntity::StopMusic)
                         .def("PauseMusic", &CMusicEntity::PauseMusic)
                         .def("SetVolume", &CMusicEntity::SetVolume)
                         .def("SetFadingRate", &CMusicEntity::SetFadingRate)
                         .def("GetFadingRate", &CMusicEntity::GetFadingRate)
                         .def("IsFading", &CMusicEntity::IsFading)
                         .def("IsPlaying", &CMusicEntity::IsPlaying),
                     luabind::def("CreateMusicEntity", &Kestrum::CreateMusicEntity)];
  // This always returns true.
  return true;
}
