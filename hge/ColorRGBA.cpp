#include "hge/ColorRGBA.h"

#include <climits>

int TruncateToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

uint32_t ColorRGBA::ToArgb() const {
  uint32_t ua = static_cast<uint32_t>(TruncateToInt(a * 255.0f));
  uint32_t ur = static_cast<uint32_t>(TruncateToInt(r * 255.0f));
  uint32_t ug = static_cast<uint32_t>(TruncateToInt(g * 255.0f));
  uint32_t ub = static_cast<uint32_t>(TruncateToInt(b * 255.0f));
  return (ua << 24) + (ur << 16) + (ug << 8) + ub;
}
