#pragma once
// Delayed script calls: one-shot actions on a timer that, after the delay,
// call a global script function by name or run a piece of script text.
// Script errors, a missing function among them, are reported when the call
// fires and go no further. A call on a screen's timer stops while that timer
// is paused and dies with the screen.
#include <string>

namespace Kestrum {
class Timer;
}

// On `timer`, or with null on the current screen's timer; with no current
// screen, on the game manager's global timer (with a Warning row).
void ScheduleScriptFunction(const std::string& functionName, float delay, Kestrum::Timer* timer);
void ScheduleScriptText(const std::string& text, float delay, Kestrum::Timer* timer);
// On the global timer.
void ScheduleGlobalScriptText(const std::string& text, float delay);

void PauseGlobalTimer();
void ContinueGlobalTimer();
bool IsGlobalTimerPaused();
// Drops every pending action of the global timer.
void ClearGlobalTimer();
