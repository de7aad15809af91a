#include <luabind/error.hpp>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/EngineOwned.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/CScriptedGameScreen.h"

namespace {

// An error of the level's OnDefaultLoaded is an error of this call: luabind
// raises the message that LoadLevel left on the stack in the calling script.
void LoadLevelForScript(lua_State* L, const std::string& className, const std::string& scriptFile) {
  if (!LoadLevel(L, className, scriptFile)) throw luabind::error(L);
}

}  // namespace

// "CLevelScreen" and "load_level": the screen of a hidden-object level.
bool BindLevelScreen() {
  using luabind::class_;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[class_<CLevelScreen, Kestrum::CGameScreen, Kestrum::EngineOwned<CLevelScreen>>("CLevelScreen")
                         .def(luabind::constructor<const std::string&, const std::string&>())
                         .def("GetPanel", &CLevelScreen::GetPanel)
                         .def("GetInventory", &CLevelScreen::GetInventory)
                         .def("GetMetaInventory", &CLevelScreen::GetMetaInventory)
                         .def("DestroySelf", &CLevelScreen::DestroySelfImpl),
                     luabind::def("load_level", &LoadLevelForScript)];
  return true;
}
