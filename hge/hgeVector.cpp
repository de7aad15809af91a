/*
 * Length uses an exact square root, while Normalize multiplies by InvSqrt's approximation, so a
 * normalised vector is only close to unit length. Angle with an argument takes atan2 of the cross
 * and dot products. Rotate turns counter-clockwise in math axes, which is clockwise on a y-down
 * screen.
 */
#include "hge/hgeVector.h"

#include <cmath>
#include <cstdint>
#include <cstring>

float InvSqrt(float v) {
  int32_t i;
  std::memcpy(&i, &v, sizeof i);
  // Unsigned subtraction: negative zero and small negative inputs wrap
  // instead of overflowing.
  uint32_t bits = 0x5f3759dfu - static_cast<uint32_t>(i >> 1);
  float r;
  std::memcpy(&r, &bits, sizeof r);
  return r * (1.5f - 0.4999f * v * r * r);
}

float hgeVector::Length() const { return std::sqrt(x * x + y * y); }

hgeVector& hgeVector::Normalize() {
  float k = InvSqrt(x * x + y * y);
  x *= k;
  y *= k;
  return *this;
}

float hgeVector::Angle(const hgeVector* v) const {
  if (!v) return std::atan2(y, x);
  return std::atan2(x * v->y - y * v->x, x * v->x + y * v->y);
}

hgeVector& hgeVector::Rotate(float angle) {
  float c = std::cos(angle);
  float s = std::sin(angle);
  float nx = x * c - y * s;
  float ny = x * s + y * c;
  x = nx;
  y = ny;
  return *this;
}
