#pragma once
#include <cstdint>

namespace port::video {

// Video-range BT.601 Y'CbCr to a pixel 0xAARRGGBB with alpha 255, which is
// stored as the bytes B, G, R, X. Integer arithmetic, every channel clamped
// to 0..255:
//   y = Y - 16, u = Cb - 128, v = Cr - 128
//   R = (298y + 409v + 128) >> 8
//   G = (298y - 100u - 208v + 128) >> 8
//   B = (298y + 516u + 128) >> 8
// Inline: the decoders call it for every pixel.
inline uint32_t YCbCrToBgrx(int y, int cb, int cr) {
  auto clamp = [](int value) { return static_cast<uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value); };
  const int c = 298 * (y - 16) + 128;
  const int u = cb - 128;
  const int v = cr - 128;
  return 0xFF000000u | clamp((c + 409 * v) >> 8) << 16 | clamp((c - 100 * u - 208 * v) >> 8) << 8 |
         clamp((c + 516 * u) >> 8);
}

}  // namespace port::video
