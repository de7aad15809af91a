/*
 * Each thread has its own ThreadWaits. Nested OutsideWait objects change its depth under its
 * mutex, and OwnTime subtracts both the finished waits and the one still running.
 */
#include "port/os/OutsideWait.h"

namespace port::os {

namespace {

ThreadWaits& Mine() {
  thread_local ThreadWaits waits;
  return waits;
}

}  // namespace

const ThreadWaits& CurrentThreadWaits() { return Mine(); }

WaitClock::time_point ThreadWaits::OwnTime(WaitClock::time_point now) const {
  std::lock_guard<std::mutex> lock(mMutex);
  WaitClock::duration waited = mWaited;
  // A `now` read just before the wait began counts none of it.
  if (mDepth > 0 && now > mWaitingSince) waited += now - mWaitingSince;
  return now - waited;
}

OutsideWait::OutsideWait() {
  ThreadWaits& waits = Mine();
  std::lock_guard<std::mutex> lock(waits.mMutex);
  // Only the outermost wait sets the start and adds the span: an outer wait from 10 to 30 adds 20,
  // and an inner wait adds nothing.
  if (waits.mDepth++ == 0) waits.mWaitingSince = WaitClock::now();
}

OutsideWait::~OutsideWait() {
  ThreadWaits& waits = Mine();
  std::lock_guard<std::mutex> lock(waits.mMutex);
  if (--waits.mDepth == 0) waits.mWaited += WaitClock::now() - waits.mWaitingSince;
}

}  // namespace port::os
