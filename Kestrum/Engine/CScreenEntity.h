#pragma once
#include <string>

#include "Kestrum/Engine/CGUIControl.h"

namespace Kestrum {

// A page of the game: every entity of the page hangs below it. It fades its
// own opacity in and out, pauses and resumes the movies and sounds among its
// children, can destroy itself at the end of a fade-out, and keeps a focus
// flag. Its update only fades: it never runs the control's hover, buttons,
// action or key equivalent, though other controls see its rectangle.
class CScreenEntity : public CGUIControl {
 public:
  explicit CScreenEntity(const std::string& name);

  // The fade step.
  void Update(float dt) override;
  // The screen, and the movies and sounds among its direct children.
  void Stop() override;
  void Go() override;
  void GainFocus() override { mHasFocus = true; }
  void LostFocus() override { mHasFocus = false; }

  // Shown at once, then faded in from the current opacity.
  void ScreenShow();
  // Faded out, then hidden and paused.
  void ScreenHide();
  // Faded out, then destroyed.
  virtual void ScreenDestroy();
  virtual void ButtonPress(const std::string& buttonName) {}
  virtual bool HasFocus() const { return mHasFocus; }

  // Stop or Go of every direct child.
  void StopChildren();
  void GoChildren();

  // Opacity units per second.
  float GetFadeSpeedMultiplier() const { return mFadeSpeed; }
  void SetFadeSpeedMultiplier(float speed) { mFadeSpeed = speed; }
  bool IsDestroy() const { return mDestroyRequested; }
  bool IsFadingIn() const { return mFadingIn; }
  bool IsFadingOut() const { return mFadingOut; }

 protected:
  // Flags for a fade-out that ends in destruction.
  void RequestDestroy();

 private:
  // `act` on each child as the list stood, while this screen lives and the
  // child too.
  template <class Act>
  void ForEachChild(Act act);

  bool mFadingOut = false;
  bool mFadingIn = false;
  bool mDestroyRequested = false;
  bool mHasFocus = false;
  float mFadeSpeed = 1.0f;
};

}  // namespace Kestrum
