#pragma once
// Time the program spends waiting for the player: a system box left open.
// The limits on the program's own work (the scripts' time budget, the
// watchdog) leave it out, so that a player who steps away from a box does
// not end a script call or the game. The time the program's own work takes
// on the disk is its own: a save loop that never ends must end. Nothing
// inside a wait calls the scripts.
#include <chrono>
#include <mutex>

namespace port::os {

using WaitClock = std::chrono::steady_clock;

// What one thread has waited, readable from any thread.
class ThreadWaits {
 public:
  // The thread's own time at `now`: the steady clock with the thread's waits
  // up to `now` taken out, so that it stands still while the thread waits.
  WaitClock::time_point OwnTime(WaitClock::time_point now) const;

 private:
  friend class OutsideWait;
  mutable std::mutex mMutex;
  int mDepth = 0;
  WaitClock::time_point mWaitingSince;
  WaitClock::duration mWaited{};
};

// The calling thread's.
const ThreadWaits& CurrentThreadWaits();

// A wait of the calling thread, for as long as the object lives; a wait
// inside another is part of it.
class OutsideWait {
 public:
  OutsideWait();
  ~OutsideWait();
  OutsideWait(const OutsideWait&) = delete;
  OutsideWait& operator=(const OutsideWait&) = delete;
};

}  // namespace port::os
