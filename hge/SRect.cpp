/*
 * Implements the rectangle operations around the all-zero Empty value: an empty operand makes
 * Intersect and Union return the other rectangle unchanged.
 */
#include "hge/SRect.h"

#include <algorithm>

const SRect SRect::Empty(0, 0, 0, 0);

bool SRect::IsEmpty() const {
  return x == Empty.x && y == Empty.y && w == Empty.w && h == Empty.h;
}

bool SRect::TestPoint(float px, float py) const {
  return px >= x && px <= x + w && py >= y && py <= y + h;
}

// Intersecting (0,0,10,10) with (5,5,10,10) gives left 5, top 5, right and bottom 10, so
// (5,5,5,5); Union of the same pair gives (0,0,15,15).
SRect SRect::Intersect(const SRect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  float left = std::max(x, o.x);
  float top = std::max(y, o.y);
  float right = std::min(x + w, o.x + o.w);
  float bottom = std::min(y + h, o.y + o.h);
  float rw = right - left;
  float rh = bottom - top;
  if (rw < 0 || rh < 0) return Empty;
  return SRect(left, top, rw, rh);
}

SRect SRect::Union(const SRect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  float left = std::min(x, o.x);
  float top = std::min(y, o.y);
  float right = std::max(x + w, o.x + o.w);
  float bottom = std::max(y + h, o.y + o.h);
  return SRect(left, top, right - left, bottom - top);
}
