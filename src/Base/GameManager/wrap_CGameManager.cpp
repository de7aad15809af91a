/*
 * Builds the luabind scopes the script binding publishes. One class scope exposes CGameManager's
 * methods to scripts. One scope of global delayed-call functions forwards straight to the
 * DelayedCalls functions.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/DelayedCalls.h"
#include "src/Base/GameManager/GameManagerScripts.h"

luabind::scope GameManagerScriptClass() {
  using Kestrum::CScreenController;
  // Declaring CScreenController as the base lets scripts also call the screen controller's own
  // methods on the game manager.
  return luabind::class_<CGameManager, CScreenController>("CGameManager")
      .def("GetPlayer", &CGameManager::GetPlayer)
      .def("GetCurrPlayer", &CGameManager::GetCurrPlayer)
      .def("SetCurrPlayer", &CGameManager::SetCurrPlayer)
      .def("AddPlayer", &CGameManager::AddPlayer)
      .def("DeletePlayer", &CGameManager::DeletePlayer)
      .def("GetProfilesCount", &CGameManager::GetProfilesCount)
      .def("GetPlayers", &CGameManager::GetPlayers)
      .def("SavePlayers", &CGameManager::SavePlayers)
      .def("GetMusicVolume", &CGameManager::GetMusicVolume)
      .def("SetMusicVolume", &CGameManager::SetMusicVolume)
      .def("GetSoundVolume", &CGameManager::GetSoundVolume)
      .def("SetSoundVolume", &CGameManager::SetSoundVolume)
      .def("SetFullScreen", &CGameManager::SetFullScreen)
      .def("GetFullScreen", &CGameManager::GetFullScreen)
      .def("SetWidescreen", &CGameManager::SetWidescreen)
      .def("GetWidescreen", &CGameManager::GetWidescreen)
      .def("IsWidescreenModeSupported", &CGameManager::IsWidescreenModeSupported)
      .def("GetShowCustomCursor", &CGameManager::GetShowCustomCursor)
      .def("SetShowCustomCursor", &CGameManager::SetShowCustomCursor)
      .def("IsInternalBuild", &CGameManager::IsInternalBuild)
      .def_readwrite("last_players_load_result_", &CGameManager::last_players_load_result_);
}

luabind::scope DelayedCallScriptFunctions() {
  // The comma operator of luabind scopes chains the defs into one scope. A script that passes nil
  // as Timer's timer argument gives a null pointer, so the call goes to the current screen's
  // timer.
  return luabind::def("Timer", &ScheduleScriptFunction),
         luabind::def("TimerDoString", &ScheduleScriptText),
         luabind::def("GTimerDoString", &ScheduleGlobalScriptText),
         luabind::def("GTimerPause", &PauseGlobalTimer),
         luabind::def("GTimerContinue", &ContinueGlobalTimer),
         luabind::def("GTimerPaused", &IsGlobalTimerPaused),
         luabind::def("GTimerClear", &ClearGlobalTimer);
}
