#include "Kestrum/Core/Timer/IAction.h"

#include <utility>

namespace Kestrum {

IAction::IAction(float delay, bool repeat, float interval, float life, std::string description)
    : mDelay(delay),
      mRepeat(repeat),
      mInterval(interval),
      mIntervalReset(interval),
      mLife(life),
      mDescription(std::move(description)) {}

void IAction::Update(float dt) {
  if (mDelay > 0.0f) {
    mDelay -= dt;
    return;
  }
  if (Run(dt)) return;
  if (!mRepeat) {
    Finish();
    return;
  }
  if (mInterval > 0.0f) {
    mInterval -= dt;
    return;
  }
  // The countdown is over (an overshoot below zero is taken off the next
  // wait). A countdown that lands on zero restarts too, or the action would
  // never run again.
  mDelay = mInterval;
  mInterval = 0.0f;
  if (mLife < 0.0f) mLife = 0.0f;
  ResetInterval();
}

bool IAction::Run(float dt) {
  if (mLife == ENDLESS) return true;
  if (mLife >= 0.0f) {
    mLife -= dt;
    return true;
  }
  return false;
}

void IAction::ResetInterval() { mInterval = mIntervalReset; }

void IAction::Finish() {
  if (!mRemove) return;
  // The hook may free this action: move it out and touch nothing afterwards.
  std::function<void()> remove = std::move(mRemove);
  mRemove = nullptr;
  remove();
}

}  // namespace Kestrum
