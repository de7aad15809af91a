/*
 * Draws the button as one of three script-given animations, picked again on every Render from its
 * pressed, enabled and mouse-over state; the same pointers go both to the base constructor and to
 * the watched fields.
 */
#include "src/Entities/CButtonEntityEx.h"

#include "Kestrum/Engine/CAnimation.h"

CButtonEntityEx::CButtonEntityEx(Kestrum::CAnimation* up, Kestrum::CAnimation* over, Kestrum::CAnimation* down,
                                 const std::string& name, ZOLTFramework::CButtonListener* listener)
    : CButtonEntity(up, over, down, name, listener), mUpAnimation(up), mOverAnimation(over), mDownAnimation(down) {}

CButtonEntityEx::~CButtonEntityEx() = default;

void CButtonEntityEx::Render() {
  // With all three states empty this returns before the choice below, so mCurrentAnimation keeps
  // whatever it last held.
  if (!mUpAnimation.get() && !mOverAnimation.get() && !mDownAnimation.get()) return;
  // A disabled button shows its down animation, and a pressed one shows down even while the mouse
  // is over it.
  if (IsPressed() || !IsEnabled()) {
    mCurrentAnimation = mDownAnimation;
  } else if (IsMouseOver()) {
    mCurrentAnimation = mOverAnimation;
  } else {
    mCurrentAnimation = mUpAnimation;
  }
  if (Kestrum::CAnimation* animation = mCurrentAnimation.get()) DrawStateImage(*animation, 1.0f);
}

CButtonEntityEx* CreateButtonEx(Kestrum::CAnimation* up, Kestrum::CAnimation* over, Kestrum::CAnimation* down,
                                const std::string& name, ZOLTFramework::CButtonListener* listener) {
  return new CButtonEntityEx(up, over, down, name, listener);
}
