// Script class of the texture preloader, and whether the game uses one. It
// sits with the script host: the preloader's own layer cannot reach it.
#include "Kestrum/Core/ScriptManager.h"
#include "resources/CResourcePreloadManager.h"

bool RegisterPreloadManagerBindings() {
  using Kestrum::CResourcePreloadManager;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[
      luabind::class_<CResourcePreloadManager>("CResourcePreloadManager")
          .def("PreloadTextures", &CResourcePreloadManager::PreloadTextures)
          .def("ParseFolder", &CResourcePreloadManager::ParseFolder)
          .def("SetMaxSizeJPG", &CResourcePreloadManager::SetMaxSizeJPG)
          .def("SetMaxSizePNG", &CResourcePreloadManager::SetMaxSizePNG)
          .def("SetMaxSizeDDS", &CResourcePreloadManager::SetMaxSizeDDS)
          .def("SetThreadResourceLoadDelay", &CResourcePreloadManager::SetThreadResourceLoadDelay)
          .def("SetFPSThrashold", &CResourcePreloadManager::SetFPSThrashold)
          .def("SetDistanceToPurge", &CResourcePreloadManager::SetDistanceToPurge)
          .def("SetFPSBufferSize", &CResourcePreloadManager::SetFPSBufferSize),
      luabind::def("IsPreloadManagerEnabled", &Kestrum::IsPreloadManagerEnabled)];
  return true;
}
