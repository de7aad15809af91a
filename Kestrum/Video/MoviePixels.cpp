#include "Kestrum/Video/MoviePixels.h"

namespace ZOLTFramework {

uint32_t ApplyChromaKey(uint32_t argb, const SChromaKey& key) {
  const int shift = 16 - 8 * key.channel;  // red 16, green 8, blue 0
  const int otherShift1 = key.channel == 0 ? 8 : 16;
  const int otherShift2 = key.channel == 2 ? 8 : 0;
  const unsigned k = argb >> shift & 0xFF;
  const unsigned p = argb >> otherShift1 & 0xFF;
  const unsigned q = argb >> otherShift2 & 0xFF;
  if (k <= p || k <= q) return argb;
  const unsigned m = (p + q) / 2;
  const unsigned excess = k - m;
  argb = (argb & ~(0xFFu << shift)) | m << shift;
  if (excess > key.threshold) {
    const unsigned v = excess > key.full ? 255u : (excess + key.add > 255u ? 255u : excess + key.add);
    argb = (argb & 0x00FFFFFFu) | (255u - v) << 24;
  }
  return argb;
}

uint32_t ApplySoftEdges(uint32_t argb, int x, int y, int width, int height, int fx, int fy) {
  const bool left = x < fx;
  const bool right = !left && x > width - fx;
  const bool top = y < fy;
  const bool bottom = !top && y > height - fy;
  const int dx = left ? x : width - x;
  const int dy = top ? y : height - y;
  const bool column = left || right;
  const bool row = top || bottom;
  unsigned alpha = argb >> 24;
  if (column && row) return (argb & 0x00FFFFFFu) | static_cast<uint32_t>(dx * dy * 255 / (fx * fy)) << 24;
  if (column) {
    alpha = static_cast<unsigned>(dx * 255 / fx);
  } else if (row) {
    alpha = static_cast<unsigned>(dy * 255 / fy);
  }
  if (alpha > 240) alpha = 255;
  return (argb & 0x00FFFFFFu) | alpha << 24;
}

}  // namespace ZOLTFramework
