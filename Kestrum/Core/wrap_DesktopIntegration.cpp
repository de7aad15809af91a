// Script functions of the desktop extras (wallpaper, screen saver, copies
// into the player's folders). They sit with the script host rather than
// beside their functions because a binding needs the host, which the kernel
// layer cannot reach.
#include <string>

#include "Kestrum/Core/ScriptManager.h"
#include "platform/DesktopIntegration.h"

bool BindDesktopIntegration() {
  using Text = const std::string&;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[
      luabind::def("SaveResourceIntoMyPicturesFolder", &SaveResourceIntoMyPicturesFolder),
      luabind::def("SaveResourceIntoMyMusicFolder", &SaveResourceIntoMyMusicFolder),
      luabind::def("SaveResourceIntoMyDocumetsFolder", &SaveResourceIntoMyDocumetsFolder),
      luabind::def("SetSystemScreenSaver", &SetSystemScreenSaver),
      luabind::def("SetSystemWallpaper", static_cast<void (*)(Text)>(&SetSystemWallpaper)),
      luabind::def("SetSystemWallpaper", static_cast<void (*)(Text, Text, Text, Text)>(&SetSystemWallpaper)),
      luabind::def("SetSystemWallpaper", static_cast<bool (*)(Text, Text)>(&SetSystemWallpaper))];
  return true;
}
