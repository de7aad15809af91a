#pragma once
#include "hge/LifeTracked.h"
#include "hge/hgeRect.h"

namespace Kestrum {

// A mixin that lets an entity restrict its drawing to a screen rectangle
// through the kernel's clip rectangle. Its Render brackets the drawing with
// BeginClipping and EndClipping. Clips do not nest: any EndClipping restores
// the whole screen.
class CRenderClipper : public LifeTrackedPart {
 public:
  CRenderClipper() = default;
  virtual ~CRenderClipper() = default;

  // Corners (x, y) and (x + width, y + height), in logical points; turns
  // clipping on.
  virtual void SetClippingRect(float x, float y, float width, float height);
  // A visible size kept for the class that uses it; clipping ignores it.
  virtual void SetVisibleRect(float width, float height);
  // Turns clipping off; the rectangle is kept.
  virtual void ResetClippingRect();
  // Takes over the other clipper's on/off state and rectangle.
  virtual void AssignClippingRect(const CRenderClipper& other);
  virtual bool IsClipping() const { return mEnabled; }

  hgeRect GetClippingRect() const { return mRect; }
  float GetVisibleWidth() const { return mVisibleWidth; }
  float GetVisibleHeight() const { return mVisibleHeight; }

  // The kernel's clip rectangle with each value truncated toward zero; a
  // rectangle less than one point wide or high clips everything away.
  // Nothing when clipping is off.
  void BeginClipping() const;
  // The whole screen again; nothing when clipping is off.
  void EndClipping() const;

 private:
  bool mEnabled = false;
  hgeRect mRect;
  float mVisibleWidth = -1.0f;
  float mVisibleHeight = -1.0f;
};

// The kernel's clip rectangle for a rectangle in logical points, with the
// values truncated toward zero (clamped to the 32-bit range first). A width
// or height that truncates to 0 or less clips everything away instead of
// meaning "the whole screen".
void SetClipRectTruncated(float x, float y, float width, float height);
// Every point of the screen drawable again.
void ResetClipRect();

}  // namespace Kestrum
