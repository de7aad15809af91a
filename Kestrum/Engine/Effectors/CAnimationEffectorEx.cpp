/*
 * Adds a start delay and a life-time window to the base keyframe effector. Update waits out the
 * delay, then advances the base time line. Each advance, and each jump to start or finish, ends in
 * ApplyLifeTime, which shows or hides the target by the window.
 */
#include "Kestrum/Engine/Effectors/CAnimationEffectorEx.h"

#include <algorithm>

#include "Kestrum/Engine/Composition/CCompositionElement.h"

namespace Kestrum {

// Static, so the mode is shared by every effector.
bool CAnimationEffectorEx::sCompositionMode = false;

CAnimationEffectorEx::CAnimationEffectorEx() = default;
CAnimationEffectorEx::~CAnimationEffectorEx() = default;

void CAnimationEffectorEx::Update(float dt) {
  if (mDelayActive) {
    mDelayLeft -= dt;
    // The frame that ends the delay is not shortened. With a delay of 0.1 and a dt of 0.25, the
    // time line advances by the full 0.25.
    if (mDelayLeft > 0) return;
    mDelayActive = false;
  }
  CAnimationEffector::Update(dt);
  ApplyLifeTime();
}

void CAnimationEffectorEx::SetLifeTime(float start, float end) {
  mWindowSet = true;
  mWindowStart = start;
  mWindowEnd = end;
  // Only ever lengthens the time line. A window ending at 3 turns a 2-second line into 3 seconds,
  // while a 5-second line stays at 5.
  SetAnimationTime(std::max(GetAnimationTime(), end));
}

void CAnimationEffectorEx::PlayAt(float delay) {
  mDelayLeft = delay;
  mDelayActive = true;
  // Without a parent, only the delay is armed: no keys are prepared and nothing runs.
  if (!GetParent()) return;
  PrepareKeys();
  if (IsReverse()) {
    CAnimationEffector::SetToFinish();
  } else {
    CAnimationEffector::SetToStart();
  }
  Go();
}

void CAnimationEffectorEx::SetToStart() {
  CAnimationEffector::SetToStart();
  ApplyLifeTime();
}

void CAnimationEffectorEx::SetToFinish() {
  CAnimationEffector::SetToFinish();
  ApplyLifeTime();
}

void CAnimationEffectorEx::ApplyLifeTime() {
  ZOLTFramework::CEntity* target = GetParent();
  if (!mWindowSet || !target) return;
  const float t = GetCurrentTime();
  const bool inside = mWindowStart <= t && t <= mWindowEnd;
  // Any other target keeps to its visible flag, even inside a composition.
  if (sCompositionMode) {
    if (auto* element = dynamic_cast<CCompositionElement*>(target)) {
      element->SetVisible(inside);
      return;
    }
  }
  // The flag is set only when it changes.
  if (inside != target->IsVisible()) target->SetVisible(inside);
}

}  // namespace Kestrum
