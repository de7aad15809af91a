/*
 * Makes the scripted game screen class known to Lua as "CScriptedGameScreen", derived from
 * CGameScreen, with five of its methods under their C++ names and a global CreateScriptedScreen
 * function.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "src/Screens/Level/CScriptedGameScreen.h"

// "CScriptedGameScreen": a game screen driven by a script class.
bool BindScriptedGameScreen() {
  using luabind::class_;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // No constructor is bound, so a script cannot call CScriptedGameScreen(...) itself; naming
  // CGameScreen as the base lets these screens go wherever a CGameScreen is expected.
  luabind::module(L)[class_<CScriptedGameScreen, Kestrum::CGameScreen>("CScriptedGameScreen")
                         .def("GetObjectUnderMouse", &CScriptedGameScreen::GetObjectUnderMouse)
                         .def("IgnoreOnTestPoint", &CScriptedGameScreen::IgnoreOnTestPoint)
                         .def("GetScriptFileName", &CScriptedGameScreen::GetScriptFileName)
                         .def("GetScreenClassName", &CScriptedGameScreen::GetScreenClassName)
                         .def("GetAssociatedLuaObject", &CScriptedGameScreen::GetAssociatedLuaObject),
                     luabind::def("CreateScriptedScreen", &CreateScriptedScreen)];
  return true;
}
