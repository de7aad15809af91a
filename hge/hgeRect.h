#pragma once
#include "hge/hgeVector.h"

// A rectangle given by two corners, kept in the order they were set. A clean
// rectangle holds no point yet; the first Encapsulate makes it that point.
struct hgeRect {
  float x1;
  float y1;
  float x2;
  float y2;
  bool clean;

  hgeRect() : x1(0), y1(0), x2(0), y2(0), clean(true) {}
  hgeRect(float x1_, float y1_, float x2_, float y2_)
      : x1(x1_), y1(y1_), x2(x2_), y2(y2_), clean(false) {}

  void Clear() { clean = true; }
  void Set(float x1_, float y1_, float x2_, float y2_) {
    x1 = x1_;
    y1 = y1_;
    x2 = x2_;
    y2 = y2_;
    clean = false;
  }

  float Left() const;
  float Top() const;
  float Right() const;
  float Bottom() const;
  hgeVector TopLeft() const { return hgeVector(Left(), Top()); }
  hgeVector TopRight() const { return hgeVector(Right(), Top()); }
  hgeVector BottomLeft() const { return hgeVector(Left(), Bottom()); }
  hgeVector BottomRight() const { return hgeVector(Right(), Bottom()); }

  void Encapsulate(float x, float y);
  // Left and top edges inclusive, right and bottom exclusive.
  bool TestPoint(float x, float y) const;
  // Rectangles that only touch do not intersect.
  bool Intersect(const hgeRect& other) const;
};
