/*
 * Packs float colour channels into a 32-bit ARGB value; each channel is scaled by 255 and
 * truncated, so 0.5 gives 127.
 */
#include "hge/ColorRGBA.h"

#include "ZOLTFramework/ClampNumber.h"

int TruncateToInt(float v) { return ZOLTFramework::ClampToInteger<int>(v); }

uint32_t ColorRGBA::ToArgb() const {
  uint32_t ua = static_cast<uint32_t>(TruncateToInt(a * 255.0f));
  uint32_t ur = static_cast<uint32_t>(TruncateToInt(r * 255.0f));
  uint32_t ug = static_cast<uint32_t>(TruncateToInt(g * 255.0f));
  uint32_t ub = static_cast<uint32_t>(TruncateToInt(b * 255.0f));
  // Shifted bytes are added without masking.
  return (ua << 24) + (ur << 16) + (ug << 8) + ub;
}
