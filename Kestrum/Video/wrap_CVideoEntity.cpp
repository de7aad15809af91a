/*
 * Registers the video entity class, with CEntity as its base, and its two factory functions in the
 * script manager's Lua state. Scripts call IsVideoPaused under the name IsPaused, and both
 * SetEndAction overloads under one name.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Video/CVideoEntity.h"

// "CVideoEntity": a video played through the video manager. Its IsPaused is
// the video's own paused state (true until the first PlayVideo), not the
// entity's; Update and Destroy are registered on the class again.
bool BindVideoEntity() {
  using Kestrum::CVideoEntity;
  using ZOLTFramework::CEntity;
  // The bindings go into the single state that the script manager holds.
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // The static_casts pick each SetEndAction overload by its signature, because the address of an
  // overloaded member cannot be taken without one. Registering both under one name lets luabind
  // choose between them at call time by the arguments: a name alone, or a name with a Lua object.
  // Destroy is bound as a CEntity member pointer, and DestroyVideo is a separate script method.
  luabind::module(L)[luabind::class_<CVideoEntity, CEntity>("CVideoEntity")
                         .def("PlayVideo", &CVideoEntity::PlayVideo)
                         .def("PauseVideo", &CVideoEntity::PauseVideo)
                         .def("StopVideo", &CVideoEntity::StopVideo)
                         .def("Update", &CVideoEntity::Update)
                         .def("RestartVideo", &CVideoEntity::RestartVideo)
                         .def("UpdateToNextFrame", &CVideoEntity::UpdateToNextFrame)
                         .def("SetOnFirstFrame", &CVideoEntity::SetOnFirstFrame)
                         .def("SetOnLastFrame", &CVideoEntity::SetOnLastFrame)
                         .def("IsDone", &CVideoEntity::IsDone)
                         .def("SetSoftEdges", &CVideoEntity::SetSoftEdges)
                         .def("SetSoftSizeXY", &CVideoEntity::SetSoftSizeXY)
                         .def("SetBlendMode", &CVideoEntity::SetBlendMode)
                         .def("SetMask", &CVideoEntity::SetMask)
                         .def("Seek", &CVideoEntity::Seek)
                         .def("GetDuration", &CVideoEntity::GetDuration)
                         .def("GetTimePosition", &CVideoEntity::GetTimePosition)
                         .def("IsPlaying", &CVideoEntity::IsPlaying)
                         .def("IsPaused", &CVideoEntity::IsVideoPaused)
                         .def("SetLoop", &CVideoEntity::SetLoop)
                         .def("SetHideOnStop", &CVideoEntity::SetHideOnStop)
                         .def("SetPlaybackSpeed", &CVideoEntity::SetPlaybackSpeed)
                         .def("SetNumPrecachedFrames", &CVideoEntity::SetNumPrecachedFrames)
                         .def("SetNumWorkerThreads", &CVideoEntity::SetNumWorkerThreads)
                         .def("DestroyVideo", &CVideoEntity::DestroyVideo)
                         .def("Destroy", &CEntity::Destroy)
                         .def("SetAutoDestroy", &CVideoEntity::SetAutoDestroy)
                         .def("SetEndAction", static_cast<void (CVideoEntity::*)(const std::string&)>(
                                                  &CVideoEntity::SetEndAction))
                         .def("SetEndAction",
                              static_cast<void (CVideoEntity::*)(const std::string&, const luabind::object&)>(
                                  &CVideoEntity::SetEndAction)),
                     luabind::def("CreateVideoEntity", &Kestrum::CreateVideoEntity),
                     luabind::def("CreateStreamVideoEntity", &Kestrum::CreateStreamVideoEntity)];
  // Returns true unconditionally, as the movie binding does.
  return true;
}
