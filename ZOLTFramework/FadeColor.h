#pragma once
#include <cstdint>

#include "ZOLTFramework/ClampNumber.h"

namespace ZOLTFramework {

// `color` with its alpha multiplied by `opacity`, truncated, and kept within
// 0..255: an opacity past 1 (under a parent faded out almost completely) or
// a NaN computed from a script's numbers draws fully opaque or clear.
inline uint32_t FadeColor(uint32_t color, float opacity) {
  const uint32_t alpha = ClampToInteger<uint8_t>(static_cast<float>(color >> 24) * opacity);
  return (color & 0x00FFFFFFu) | (alpha << 24);
}

}  // namespace ZOLTFramework
