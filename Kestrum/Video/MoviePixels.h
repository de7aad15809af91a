#pragma once
// The movie's per-pixel steps after the colour conversion, on 0xAARRGGBB.
#include <cstdint>

namespace ZOLTFramework {

struct SChromaKey {
  int channel = 1;  // 0 red, 1 green, 2 blue
  uint8_t threshold = 50;
  uint8_t add = 10;
  uint8_t full = 200;
};

// When the key channel outweighs both others, the key colour is taken out
// of the pixel, and past the threshold its excess makes the pixel
// transparent.
uint32_t ApplyChromaKey(uint32_t argb, const SChromaKey& key);

// Fades the borders of a width x height picture: bands of fx columns left
// and right and fy rows top and bottom, their products in the corners.
// Outside the corners an alpha above 240 becomes opaque.
uint32_t ApplySoftEdges(uint32_t argb, int x, int y, int width, int height, int fx, int fy);

// The texture side for a picture side and its offset in the coded frame:
// both ends moved to even positions.
inline int MovieTextureSide(int picture, int offset) { return ((picture + offset + 1) & ~1) - (offset & ~1); }

}  // namespace ZOLTFramework
