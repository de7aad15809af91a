/*
 * Registers the movie entity class, with its playback, repeat, alpha, soft-edge, volume and
 * end-of-run calls, and a factory function in the script manager's Lua state.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Video/CMovieEntity.h"

// "MovieEntity": an Ogg/Theora movie decoded frame by frame. The byte
// settings are taken as whole numbers and keep their low byte.
bool BindMovieEntity() {
  using ZOLTFramework::CEntity;
  using ZOLTFramework::CMovieEntity;
  // The bindings go into the single state that the script manager holds.
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // Declaring CEntity as the base lets luabind pass a MovieEntity wherever a CEntity is expected
  // and reach the methods bound for CEntity; CreateMovieEntity is a free function in the same
  // module.
  luabind::module(L)[luabind::class_<CMovieEntity, CEntity>("MovieEntity")
                         .def("PlayMovie", &CMovieEntity::PlayMovie)
                         .def("StopMovie", &CMovieEntity::StopMovie)
                         .def("IsPlaying", &CMovieEntity::IsPlaying)
                         .def("Update", &CMovieEntity::Update)
                         .def("SetRepeat", &CMovieEntity::SetRepeat)
                         .def("SetAlpha", &CMovieEntity::SetAlpha)
                         .def("SetAlphaSettings", &CMovieEntity::SetAlphaSettings)
                         .def("SetSoftEdges", &CMovieEntity::SetSoftEdges)
                         .def("SetSoftSizeXY", &CMovieEntity::SetSoftSizeXY)
                         .def("SetUseSfxVolume", &CMovieEntity::SetUseSfxVolume)
                         .def("SetDestroyOnEnd", &CMovieEntity::SetDestroyOnEnd)
                         .def("GetTimePosition", &CMovieEntity::GetTimePosition),
                     luabind::def("CreateMovieEntity", &ZOLTFramework::CreateMovieEntity)];
  return true;
}
