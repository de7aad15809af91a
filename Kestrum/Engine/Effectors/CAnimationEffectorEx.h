#pragma once
#include "ZOLTFramework/CAnimationEffector.h"

namespace Kestrum {

// The keyframe effector with a start delay and a life-time window: a span of
// the time line outside which the target is invisible.
class CAnimationEffectorEx : public ZOLTFramework::CAnimationEffector {
 public:
  CAnimationEffectorEx();
  ~CAnimationEffectorEx() override;

  // Waits out the delay, runs the time line, then shows or hides the target
  // by the window.
  void Update(float dt) override;

  // The window runs from start to end inclusive; the time line is
  // lengthened to reach its end. Nothing is applied at once.
  void SetLifeTime(float start, float end);
  bool HasLifeTime() const { return mWindowSet; }
  float GetLifeTimeStart() const { return mWindowStart; }
  float GetLifeTimeEnd() const { return mWindowEnd; }
  float GetDelayLeft() const { return mDelayLeft; }
  bool IsDelayActive() const { return mDelayActive; }

  // With a parent, applies the start values (the end values when reversed)
  // at once and runs; the time line waits for the delay.
  void PlayAt(float delay);

  // These also apply the window.
  void SetToStart();
  void SetToFinish();

  // Shows the target inside the window and hides it outside; nothing
  // without a window or a target.
  void ApplyLifeTime();

  // Set by composition elements around their effector's update and rewind:
  // the window then shows and hides an element through its own visibility
  // within the composition.
  static void SetCompositionMode(bool on) { sCompositionMode = on; }
  static bool IsCompositionMode() { return sCompositionMode; }

 private:
  static bool sCompositionMode;

  bool mDelayActive = false;
  bool mWindowSet = false;
  float mDelayLeft = 0.0f;
  float mWindowStart = 0.0f;
  float mWindowEnd = 0.0f;
};

}  // namespace Kestrum
