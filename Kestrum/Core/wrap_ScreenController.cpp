/*
 * Binds the screen controller for scripts. Script values and CScreenEx pointers are converted in
 * both directions through the two converters in ScreenControllerLinks, so each direction works
 * only once its converter is set.
 */
#include <stdexcept>

#include "Kestrum/Core/ScreenController.h"
#include "Kestrum/Core/ScriptManager.h"

namespace {

using Kestrum::CScreenController;
using Kestrum::CScreenEx;

void SetCurrentScreenFromScript(CScreenController& controller, const luabind::object& value) {
  // Nil or an invalid object clears the current screen rather than being treated as an error.
  if (!value.is_valid() || luabind::type(value) == LUA_TNIL) {
    controller.SetCurrentScreen(nullptr);
    return;
  }
  const auto& fromScript = Kestrum::ScreenControllerLinks().fromScript;
  CScreenEx* screen = fromScript ? fromScript(value) : nullptr;
  // This throws for any value the converter rejects, and for every non-nil value while no
  // converter is set.
  if (screen == nullptr) throw std::runtime_error("SetCurrentScreen: the argument is not a screen");
  controller.SetCurrentScreen(screen);
}

luabind::object GetCurrentScreenForScript(const CScreenController& controller, lua_State* L) {
  CScreenEx* screen = controller.GetCurrentScreen();
  const auto& toScript = Kestrum::ScreenControllerLinks().toScript;
  if (screen != nullptr && toScript) return toScript(L, screen);
  // Nil is built by pushing it, wrapping the stack slot and popping it again, which leaves the Lua
  // stack as it was found.
  lua_pushnil(L);
  luabind::object nil(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return nil;
}

}  // namespace

// The class is spelled "ScreentController" for the scripts.
bool BindScreenController() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CScreenController>("ScreentController")
                         .def("SetCurrentScreen", &SetCurrentScreenFromScript)
                         .def("GetCurrentScreen", &GetCurrentScreenForScript)];
  return true;
}
