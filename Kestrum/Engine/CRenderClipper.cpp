#include "Kestrum/Engine/CRenderClipper.h"

#include <algorithm>
#include <cmath>

#include "ZOLTFramework/ClampNumber.h"
#include "resources/KernelRef.h"

namespace Kestrum {

namespace {

using ZOLTFramework::ClampToInteger;

// A side reaching far off screen is cut back to a range the kernel can scale
// (the part on any screen stays the same), so that math.huge covers the
// screen instead of overflowing.
void BringNear(float& start, float& size) {
  constexpr float kFar = 1 << 29;
  const float end = start + size;
  if (std::isnan(start) || std::isnan(end)) return;
  if (std::fabs(start) <= kFar && std::fabs(end) <= kFar) return;
  const float nearStart = std::clamp(start, -kFar, kFar);
  size = std::clamp(end, -kFar, kFar) - nearStart;
  start = nearStart;
}

}  // namespace

void SetClipRectTruncated(float x, float y, float width, float height) {
  KernelRef hge;
  if (!hge) return;
  BringNear(x, width);
  BringNear(y, height);
  int w = ClampToInteger<int>(width);
  int h = ClampToInteger<int>(height);
  // The kernel reads a width of 0 as "the whole screen"; a negative size is
  // an empty clip.
  if (w <= 0 || h <= 0) w = h = -1;
  hge->SetClipRect(ClampToInteger<int>(x), ClampToInteger<int>(y), w, h);
}

void ResetClipRect() {
  KernelRef hge;
  if (hge) hge->SetClipRect(0, 0, 0, 0);
}

void CRenderClipper::SetClippingRect(float x, float y, float width, float height) {
  mRect.Set(x, y, x + width, y + height);
  mEnabled = true;
}

void CRenderClipper::SetVisibleRect(float width, float height) {
  mVisibleWidth = width;
  mVisibleHeight = height;
}

void CRenderClipper::ResetClippingRect() { mEnabled = false; }

void CRenderClipper::AssignClippingRect(const CRenderClipper& other) {
  mEnabled = other.mEnabled;
  mRect = other.mRect;
}

void CRenderClipper::BeginClipping() const {
  if (!mEnabled) return;
  SetClipRectTruncated(mRect.x1, mRect.y1, mRect.x2 - mRect.x1, mRect.y2 - mRect.y1);
}

void CRenderClipper::EndClipping() const {
  if (mEnabled) ResetClipRect();
}

}  // namespace Kestrum
