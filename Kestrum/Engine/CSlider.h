#pragma once
#include <memory>
#include <string>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/CGUIControl.h"
#include "hge/hgeVector.h"

namespace Kestrum {

// A horizontal slider: a value from 0 to 1 chosen by dragging a knob along
// the control's rect, drawn from up to four images (background, fill up to
// the knob, knob, and a strip of ten number frames chosen by the value).
// A continuous slider runs its action on every frame of a drag; another one
// once, on the release.
class CSlider : public CGUIControl {
 public:
  CSlider();
  ~CSlider() override;

  // The drag first, then the key equivalent, hover and buttons.
  void Update(float dt) override;
  void Render() override;
  // A press starts a drag; the release takes the value under the mouse (a
  // click whose press and release came in one frame moves the knob too),
  // ends the drag and runs the action.
  void OnLeftButton(bool down) override;

  float GetValue() const { return mValue; }
  // Not clamped; runs no action.
  void SetValue(float value) { mValue = value; }
  int GetKnobSize() const { return mKnobSize; }
  void SetKnobSize(int size) { mKnobSize = size; }
  bool IsContinuous() const { return mContinuous; }
  void SetContinuous(bool continuous) { mContinuous = continuous; }
  bool IsDragging() const { return mDragging; }

  void SetBackgroundTexture(const std::string& name);
  void SetFillTexture(const std::string& name);
  void SetKnobTexture(const std::string& name);
  // A strip of 10 frames of width x height from the texture's corner.
  void SetNumbersTexture(const std::string& name, float width, float height);
  CAnimation* GetNumbersAnimation() const { return mNumbers.get(); }

  // The value under the knob during a drag of a non-continuous slider, the
  // value otherwise.
  float GetDisplayValue() const;
  hgeVector GetKnobPosition() const;
  // The number frame for the displayed value out of `frames`.
  int GetNumberFrame(int frames) const;

 private:
  void DragKnob();
  // The value whose knob centre is under the mouse, 0 to 1.
  float ValueUnderMouse();

  bool mContinuous = true;
  bool mDragging = false;
  float mValue = 0.0f;
  float mDragValue = 0.0f;
  int mKnobSize = 5;
  std::unique_ptr<CAnimation> mBackground;
  std::unique_ptr<CAnimation> mFill;
  std::unique_ptr<CAnimation> mKnob;
  std::unique_ptr<CAnimation> mNumbers;
};

CSlider* CreateSlider();

}  // namespace Kestrum
