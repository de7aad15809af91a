#pragma once
#include <functional>
#include <string>

#include "Kestrum/Core/Timer/IAction.h"

namespace Kestrum {

// Calls its body with the frame time on every frame of its duration.
class TimeDependentAction : public IAction {
 public:
  TimeDependentAction(std::function<void(float)> body, float delay, float duration, bool repeat, float interval,
                      float life, std::string description);

  bool Run(float dt) override;
  void ResetInterval() override;

  float GetDuration() const { return mDuration; }
  void SetDuration(float duration) { mDuration = mDurationReset = duration; }

 private:
  std::function<void(float)> mBody;
  float mDuration;
  float mDurationReset;
};

}  // namespace Kestrum
