#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/Timer/Timer.h"

// Scripts get timers from their owners (screens, the play field) and may
// only empty them; actions are added through the game's global functions.
bool BindTimer() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<Kestrum::Timer>("Timer").def("Clear", &Kestrum::Timer::Clear)];
  return true;
}
