/*
 * Makes the next smaller mip level of a top-down BGRA level by averaging each 2x2 block of texels.
 */
#include "port/gfx/MipChain.h"

namespace port::gfx {

MipLevel HalveLevel(const uint8_t* bgra, int width, int height) {
  MipLevel out;
  // Odd sides round down: width 5 gives 2, and column 4 is never read.
  out.width = width > 1 ? width / 2 : 1;
  out.height = height > 1 ? height / 2 : 1;
  out.bgra.resize(static_cast<size_t>(out.width) * out.height * 4);
  // A side of 1 stays 1: its one row (or column) is read twice.
  const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
  const size_t pitch = static_cast<size_t>(width) * 4;
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* row0 = bgra + static_cast<size_t>(2 * y) * pitch;
    const uint8_t* row1 = row0 + dy * pitch;
    uint8_t* dst = out.bgra.data() + static_cast<size_t>(y) * out.width * 4;
    for (int x = 0; x < out.width; ++x) {
      const size_t a = static_cast<size_t>(2 * x) * 4, b = a + dx * 4;
      for (int c = 0; c < 4; ++c) {
        // Adding 2 before dividing rounds the mean to nearest: 1, 1, 2, 2 sum to 6, and (6 + 2) /
        // 4 gives 2.
        dst[x * 4 + c] = static_cast<uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
      }
    }
  }
  return out;
}

}  // namespace port::gfx
