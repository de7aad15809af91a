#pragma once
// The levels below a texture's top: each one a 2x2 box filter of the level
// above, as the image loader's default mip filter makes them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace port::gfx {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;  // bytes B, G, R, A, rows top-down, pitch width x 4
};

// The next level of a width x height level: max(1, width / 2) by
// max(1, height / 2), every channel the rounded mean of the texels it covers.
MipLevel HalveLevel(const uint8_t* bgra, int width, int height);

}  // namespace port::gfx
