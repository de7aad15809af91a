/*
 * Schedules script work for later. Each scheduling function picks a timer and wraps the script
 * call in a lambda that captures the function name or text by value. It adds that lambda through
 * AddOneShot, so the script runs only when the timer fires. The pause, continue and clear
 * functions act on the game manager's timer alone.
 */
#include "src/Base/GameManager/DelayedCalls.h"

#include "Kestrum/Core/ScriptManager.h"
#include "platform/GameLog.h"
#include "src/Base/GameManager/CGameManager.h"

namespace {

using Kestrum::Timer;

Timer& GlobalTimer() { return Kestrum::CSingleton<CGameManager>::Instance().GetGlobalTimer(); }

// Picks in order: the given timer, then the current screen's timer (only when the link function is
// set and returns one), then the global timer. `what` only fills the Warning row, e.g. "for the
// delayed call of "Intro"".
Timer& TimerFor(Timer* given, const std::string& what) {
  if (given != nullptr) return *given;
  CGameManager& manager = Kestrum::CSingleton<CGameManager>::Instance();
  Kestrum::CScreenEx* screen = manager.GetCurrentScreen();
  const auto& timerOf = Kestrum::ScreenControllerLinks().timerOf;
  Timer* screenTimer = screen != nullptr && timerOf ? timerOf(screen) : nullptr;
  if (screenTimer != nullptr) return *screenTimer;
  GameLog::Instance().Warning("No current screen for the delayed call " + what + "; it waits on the global timer");
  return manager.GetGlobalTimer();
}

void AddOneShot(Timer& timer, float delay, const std::string& description, std::function<void()> body) {
  timer.Add(std::move(body), delay, description, false, 0.0f, Timer::DEFAULT_LIFE, false);
}

}  // namespace

void ScheduleScriptFunction(const std::string& functionName, float delay, Timer* timer) {
  const std::string what = "of \"" + functionName + "\"";
  // The function is looked up by name when the call fires, so it may be defined after it was
  // scheduled.
  AddOneShot(TimerFor(timer, what), delay, std::string(__func__) + ": " + functionName,
             [functionName] { Kestrum::CScriptManager::Instance().CallFunction(functionName); });
}

void ScheduleScriptText(const std::string& text, float delay, Timer* timer) {
  const std::string what = "\"" + text + "\"";
  AddOneShot(TimerFor(timer, what), delay, std::string(__func__) + ": " + text,
             [text] { Kestrum::CScriptManager::Instance().DoString(text); });
}

void ScheduleGlobalScriptText(const std::string& text, float delay) {
  AddOneShot(GlobalTimer(), delay, std::string(__func__) + ": " + text,
             [text] { Kestrum::CScriptManager::Instance().DoString(text); });
}

void PauseGlobalTimer() { GlobalTimer().SetPaused(true); }
void ContinueGlobalTimer() { GlobalTimer().SetPaused(false); }
bool IsGlobalTimerPaused() { return GlobalTimer().IsPaused(); }
void ClearGlobalTimer() { GlobalTimer().Clear(); }
