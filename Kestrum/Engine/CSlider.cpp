/*
 * Drives the slider's drag, knob placement, number frame and drawing. A press in OnLeftButton
 * starts a drag, and each Update then moves mDragValue to the value under the mouse through
 * DragKnob. A continuous slider copies that value into mValue and runs the action at once; another
 * one waits for the release. GetDisplayValue picks between the two values, and both the knob
 * position and the number frame come from it, so the knob follows the mouse before the value is
 * committed. Each image is an owned animation held in a unique_ptr, replaced whenever its texture
 * is set again.
 */
#include "Kestrum/Engine/CSlider.h"

#include <algorithm>
#include <cmath>

#include "Kestrum/Engine/CRenderClipper.h"
#include "ZOLTFramework/ClampNumber.h"
#include "hge/HGE.h"

namespace Kestrum {

CSlider::CSlider() = default;
CSlider::~CSlider() = default;

// The slider is registered with the entity manager before it is handed out.
CSlider* CreateSlider() { return static_cast<CSlider*>(RegisterWithManager(new CSlider())); }

void CSlider::Update(float dt) {
  if (mDragging) DragKnob();
  CheckKeyEquivalent();
  UpdateHoverAndButtons();
}

float CSlider::ValueUnderMouse() {
  float mx = 0.0f, my = 0.0f;
  // Without a kernel the mouse counts as being at 0,0.
  if (HGE* hge = Kernel()) hge->GetMousePos(&mx, &my);
  const SRect& r = GetRect();
  const float k = static_cast<float>(mKnobSize);
  const float track = r.w - k;
  // A knob as wide as the rect leaves no track: the value stays at its start.
  float t = track != 0.0f ? (mx - r.x - k * 0.5f) / track : 0.0f;
  // The negated test also sends a NaN to 0.
  if (!(t >= 0.0f)) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  return t;
}

void CSlider::DragKnob() {
  if (!Kernel()) return;
  mDragValue = ValueUnderMouse();
  if (mContinuous) {
    mValue = mDragValue;
    DoAction();
  }
}

void CSlider::OnLeftButton(bool down) {
  if (down) {
    mDragging = true;
    // The drag starts from the current value, so the displayed knob does not jump before the first
    // drag step reads the mouse.
    mDragValue = mValue;
  } else if (mDragging) {
    mDragging = false;
    // The mouse is read again here because no DragKnob may have run between press and release.
    if (Kernel()) mDragValue = ValueUnderMouse();
    mValue = mDragValue;
    DoAction();
  }
}

float CSlider::GetDisplayValue() const { return mDragging && !mContinuous ? mDragValue : mValue; }

hgeVector CSlider::GetKnobPosition() const {
  const SRect& r = GetRect();
  const float k = static_cast<float>(mKnobSize);
  // This is the inverse of ValueUnderMouse: with rect x 100, width 205, knob 5 and value 0.5, the
  // centre is 100 + 2.5 + 0.5 * 200 = 202.5, on the rect's vertical middle.
  return hgeVector(r.x + k * 0.5f + GetDisplayValue() * (r.w - k), r.y + r.h * 0.5f);
}

int CSlider::GetNumberFrame(int frames) const {
  const float v = GetDisplayValue();
  // A value of zero or less, a NaN, or fewer than two frames shows frame 0.
  if (!(v > 0.0f) || frames < 2) return 0;
  // As a float the last frame of a long strip may round up past it, even
  // past the int's end.
  const float last = static_cast<float>(frames - 1);
  // Any positive value shows at least frame 1. With 10 frames, 0.05 gives trunc(0.45) + 1 = 1, 0.5
  // gives 5, and 1.0 gives 10, capped to 9.
  const int frame = ZOLTFramework::ClampToInteger<int>(std::min(std::trunc(v * last) + 1.0f, last));
  return std::min(frame, frames - 1);
}

namespace {

CAnimation* OwnedAnimation(const std::string& textureName) {
  CAnimation* animation = CreateAnimationByTextureName(textureName);
  animation->MarkOwned();
  return animation;
}

}  // namespace

void CSlider::SetBackgroundTexture(const std::string& name) { mBackground.reset(OwnedAnimation(name)); }
void CSlider::SetFillTexture(const std::string& name) { mFill.reset(OwnedAnimation(name)); }
void CSlider::SetKnobTexture(const std::string& name) { mKnob.reset(OwnedAnimation(name)); }

void CSlider::SetNumbersTexture(const std::string& name, float width, float height) {
  mNumbers.reset(OwnedAnimation(name));
  mNumbers->SetTextureRect(0, 0, width, height);
  mNumbers->SetHotSpot(width * 0.5f, height * 0.5f);
  mNumbers->SetFrames(10);
}

void CSlider::Render() {
  const SRect& r = GetRect();
  const float o = DrawingOpacity();
  const hgeVector knob = GetKnobPosition();
  // The background is stretched over the whole rect and, unlike the other images, is drawn outside
  // DrawFaded.
  if (mBackground) mBackground->RenderStretched(r.x, r.y, r.x + r.w, r.y + r.h);
  if (mFill) {
    DrawFaded(*mFill, o, [&] {
      // The clip runs from the rect's left edge to the knob centre, so the fill, drawn centred on
      // the rect, shows only left of the knob.
      SetClipRectTruncated(r.x, r.y, knob.x - r.x, r.h);
      mFill->Render(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
      ResetClipRect();
    });
  }
  if (mKnob) DrawFaded(*mKnob, o, [&] { mKnob->Render(knob.x, knob.y); });
  if (mNumbers) {
    // The frame is picked again on every draw from the strip's frame count, so it follows the knob
    // during a drag.
    mNumbers->SetFrame(GetNumberFrame(mNumbers->GetFrames()));
    DrawFaded(*mNumbers, o, [&] { mNumbers->Render(knob.x, knob.y); });
  }
}

}  // namespace Kestrum
