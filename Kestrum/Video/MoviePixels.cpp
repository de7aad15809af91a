/*
 * Per-pixel alpha steps applied to the movie's 0xAARRGGBB pixels: a chroma key that removes a key
 * colour and makes strong key pixels transparent, and soft edges that fade the picture's borders.
 */
#include "Kestrum/Video/MoviePixels.h"

namespace ZOLTFramework {

uint32_t ApplyChromaKey(uint32_t argb, const SChromaKey& key) {
  const int shift = 16 - 8 * key.channel;  // red 16, green 8, blue 0
  // The two other channels: red keys compare green and blue, green keys compare red and blue, and
  // blue keys compare red and green.
  const int otherShift1 = key.channel == 0 ? 8 : 16;
  const int otherShift2 = key.channel == 2 ? 8 : 0;
  const unsigned k = argb >> shift & 0xFF;
  const unsigned p = argb >> otherShift1 & 0xFF;
  const unsigned q = argb >> otherShift2 & 0xFF;
  // A pixel whose key channel does not exceed both others is returned unchanged.
  if (k <= p || k <= q) return argb;
  const unsigned m = (p + q) / 2;
  const unsigned excess = k - m;
  // For example, a green key on r 40, g 200, b 60 sets green to 50, leaving an excess of 150. That
  // is past the threshold of 50 and within the full value of 200, so v is 160 and the alpha
  // becomes 95.
  argb = (argb & ~(0xFFu << shift)) | m << shift;
  if (excess > key.threshold) {
    const unsigned v = excess > key.full ? 255u : (excess + key.add > 255u ? 255u : excess + key.add);
    argb = (argb & 0x00FFFFFFu) | (255u - v) << 24;
  }
  return argb;
}

uint32_t ApplySoftEdges(uint32_t argb, int x, int y, int width, int height, int fx, int fy) {
  // In 64 bits: bands as wide as a script likes must neither overflow the
  // corner product nor wrap it to a zero divisor.
  const int64_t bandX = fx, bandY = fy;
  const bool left = x < bandX;
  const bool right = !left && x > width - bandX;
  const bool top = y < bandY;
  const bool bottom = !top && y > height - bandY;
  const int64_t dx = left ? x : width - int64_t{x};
  const int64_t dy = top ? y : height - int64_t{y};
  const bool column = left || right;
  const bool row = top || bottom;
  unsigned alpha = argb >> 24;
  // In a corner the two distances multiply: with bands of 20, x 10 and y 5 give 10*5*255/400 = 31.
  if (column && row) return (argb & 0x00FFFFFFu) | static_cast<uint32_t>(dx * dy * 255 / (bandX * bandY)) << 24;
  if (column) {
    alpha = static_cast<unsigned>(dx * 255 / bandX);
  } else if (row) {
    alpha = static_cast<unsigned>(dy * 255 / bandY);
  }
  // This also applies outside the bands, where the pixel keeps its own alpha.
  if (alpha > 240) alpha = 255;
  return (argb & 0x00FFFFFFu) | alpha << 24;
}

}  // namespace ZOLTFramework
