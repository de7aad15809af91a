/*
 * Exposes screen entities to scripts: showing, hiding, destroying, button presses, the fade-speed
 * multiplier and the name.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CScreenEntity.h"

namespace {
// Returns the name by value as std::string, so Lua receives a plain string.
std::string GetName(const Kestrum::CScreenEntity& screen) { return screen.GetName(); }
}  // namespace

// "ScreenEntity": ScreenDestroy, Hide and ButtonPress reach the screen's
// own versions, so a derived screen finishes or answers too.
bool BindScreenEntity() {
  using Kestrum::CScreenEntity;
  // Bound in the state from the script manager's Instance().
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // The base is CGUIControl, so GUIControl methods such as SetAction and TestPoint work on screens
  // too.
  luabind::module(L)[luabind::class_<CScreenEntity, Kestrum::CGUIControl>("ScreenEntity")
                         .def("ScreenDestroy", &CScreenEntity::ScreenDestroy)
                         .def("ScreenHide", &CScreenEntity::ScreenHide)
                         .def("ScreenShow", &CScreenEntity::ScreenShow)
                         .def("Hide", &CScreenEntity::Hide)
                         .def("GetName", &GetName)
                         .def("ButtonPress", &CScreenEntity::ButtonPress)
                         .def("GetFadeSpeedMultiplier", &CScreenEntity::GetFadeSpeedMultiplier)
                         .def("SetFadeSpeedMultiplier", &CScreenEntity::SetFadeSpeedMultiplier)
                         .def("IsDestroy", &CScreenEntity::IsDestroy)];
  // Always true.
  return true;
}
