#pragma once
// The last guard of the script limits. The time budget's hook never runs
// inside one native function (a pattern match that backtracks) nor inside a
// finalizer, where Lua switches hooks off; such a call would hold the game,
// and every request to end it, for good. And a game's end can run on though
// each of its calls is short (a screen that opens another as it goes). The
// watchdog is a thread of its own that ends the process, with an Error row
// and exit status 1, when
// - the call into the scripts running now has gone on past its time budget
//   plus the grace,
// - a request to end the game (port/os/Termination.h) came, and the game
//   still runs a whole grace after it, or after the moment it could first
//   serve it (its loop began, or the call or the end during which the
//   request came began), whatever it does meanwhile (saves on a slow disk
//   included), or
// - the game's own end began a grace ago and the game still runs.
// The time the game's thread waits for the player in a system box
// (port/os/OutsideWait.h) counts for none but the request to end: a request
// takes the box away, and is served in the time of the world outside. The
// time its saves take on the disk counts for all. A game that is asked to
// end while it starts ends once it has started (its loop serves the
// request): a slow machine's start-up is no fault.
// Nothing more is saved then: the main thread is stuck in unknown state, or
// slow past waiting for, and the players were saved at their last find; each
// file is its old copy or its new one, whole.
//
// ScriptLimits tells the watchdog which call runs, the program when its loop
// and its end begin; the program makes one watchdog for its whole run (tests make their
// own). The game has ended when the watchdog is destroyed.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace port::os {
class ThreadWaits;
}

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

  // Seconds past the budget, after a request to end and after the game's
  // end began, before the process ends. The game reads it from app.ini.
  static void SetGrace(double seconds);
  static double Grace();

  // The outermost call running now, named by `name` (kept by the caller for
  // as long as the call runs), begun at `start` in the own time of the
  // thread whose waits `waits` are, with `budget` seconds (0 or less: none).
  static void WatchCall(const std::string* name, const port::os::ThreadWaits* waits, Clock::time_point start,
                        double budget);
  // No call runs (or it waits for the developer).
  static void ForgetCall();

  // The game's loop begins now: from here on it serves a request to end.
  static void GameRuns();

  // The game's own end begins now, on the calling thread: it tears down its
  // entities, closes the scripts and lets go of the system.
  static void EndBegins();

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
