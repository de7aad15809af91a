#pragma once
// The game manager's part of the global script API, for the binding that
// publishes that API: the class CGameManager (base ScreentController) and
// the delayed-call functions Timer, TimerDoString, GTimerDoString,
// GTimerPause, GTimerContinue, GTimerPaused and GTimerClear. The global
// function Timer replaces the timer class's global of the same name; timer
// objects keep their methods. GetPlayers hands out CGameManager::PlayerList,
// which that binding publishes as vector_players.
#include <luabind/scope.hpp>

luabind::scope GameManagerScriptClass();
luabind::scope DelayedCallScriptFunctions();
