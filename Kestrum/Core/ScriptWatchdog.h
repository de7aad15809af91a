#pragma once
// The last guard of the script limits. The time budget's hook never runs
// inside one native function (a pattern match that backtracks) nor inside a
// finalizer, where Lua switches hooks off; such a call would hold the game,
// and every request to end it, for good. The watchdog is a thread of its
// own that ends the process, with an Error row naming the call and exit
// status 1, when
// - the call into the scripts running now has gone on past its time budget
//   plus the grace, or
// - a request to end the game (port/os/Termination.h) came, and a call runs
//   on a whole grace after it (or after the call began, for a call of the
//   game's own end).
// Nothing is saved then: the main thread is stuck in unknown state, and the
// players were saved at their last find.
//
// ScriptLimits tells the watchdog which call runs; the program makes one
// watchdog for its whole run (tests make their own).
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Kestrum {

class ScriptWatchdog {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kDefaultGrace = 5.0;

  // Starts the thread.
  ScriptWatchdog();
  // Stops it.
  ~ScriptWatchdog();
  ScriptWatchdog(const ScriptWatchdog&) = delete;
  ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

  // Seconds past the budget, and after a request to end, before the process
  // ends. The game reads it from app.ini.
  static void SetGrace(double seconds);

  // The outermost call running now, named by `name` (kept by the caller for
  // as long as the call runs), begun at `start`, with `budget` seconds (0 or
  // less: none).
  static void WatchCall(const std::string* name, Clock::time_point start, double budget);
  // No call runs (or it waits for the developer).
  static void ForgetCall();

 private:
  void Run();

  // Requests to end that came before the watchdog.
  const unsigned mRequestsBefore;
  std::mutex mMutex;
  std::condition_variable mWake;
  bool mStop = false;
  std::thread mThread;
};

}  // namespace Kestrum
