/*
 * Left, Top, Right and Bottom sort the stored corners. Encapsulate grows the box in place, and its
 * first call on a clean box sets both corners to the point.
 */
#include "hge/hgeRect.h"

#include <algorithm>
#include <cmath>

float hgeRect::Left() const { return std::min(x1, x2); }
float hgeRect::Top() const { return std::min(y1, y2); }
float hgeRect::Right() const { return std::max(x1, x2); }
float hgeRect::Bottom() const { return std::max(y1, y2); }

void hgeRect::Encapsulate(float x, float y) {
  if (clean) {
    x1 = x2 = x;
    y1 = y2 = y;
    clean = false;
    return;
  }
  if (x < x1) x1 = x;
  if (x > x2) x2 = x;
  if (y < y1) y1 = y;
  if (y > y2) y2 = y;
}

bool hgeRect::TestPoint(float x, float y) const {
  return x >= x1 && x < x2 && y >= y1 && y < y2;
}

bool hgeRect::Intersect(const hgeRect& o) const {
  // Both sides are doubled, comparing twice the centre distance with the summed widths. For the
  // boxes 0..2 and 2..4 this gives 4 < 4, which is false.
  return std::fabs((x1 + x2) - (o.x1 + o.x2)) < (x2 - x1) + (o.x2 - o.x1) &&
         std::fabs((y1 + y2) - (o.y1 + o.y2)) < (y2 - y1) + (o.y2 - o.y1);
}
