/*
 * Passes each frame's time to the body while both life and duration last; a repeat restores the
 * duration together with the interval.
 */
#include "Kestrum/Core/Timer/TimeDependentAction.h"

#include <utility>

namespace Kestrum {

TimeDependentAction::TimeDependentAction(std::function<void(float)> body, float delay, float duration, bool repeat,
                                         float interval, float life, std::string description)
    : IAction(delay, repeat, interval, life, std::move(description)),
      mBody(std::move(body)),
      mDuration(duration),
      mDurationReset(duration) {}

bool TimeDependentAction::Run(float dt) {
  if (!IAction::Run(dt)) return false;
  // Duration 0.5 at dt 0.3 runs two frames (0.5, then 0.2), then stops at -0.1.
  if (mDuration < 0.0f) return false;
  mDuration -= dt;
  mBody(dt);
  return true;
}

void TimeDependentAction::ResetInterval() {
  IAction::ResetInterval();
  mDuration = mDurationReset;
}

}  // namespace Kestrum
