/*
 * Copies a decoded frame of 4 bytes per pixel into an output buffer of width x height texels, with
 * the picture centred horizontally. Its alpha comes from the frame's right half when packed, from
 * a mask, or is opaque. SoftEdgeMask builds the mask that fades a picture's borders.
 */
#include "Kestrum/Video/VideoFrameCopy.h"

#include <algorithm>
#include <cstring>

namespace Kestrum {

uint8_t VideoMask::At(int x, int y) const {
  // Positions outside the mask count as opaque.
  if (x < 0 || y < 0 || x >= width || y >= height) return 255;
  return alpha[static_cast<size_t>(y) * width + x];
}

void CopyVideoFrame(const uint8_t* frame, int frameWidth, int frameHeight, bool packedAlpha, const VideoMask* mask,
                    uint8_t* out, int width, int height) {
  const int rows = std::min(frameHeight, height);
  const int picture = packedAlpha ? frameWidth / 2 : frameWidth;
  // For example, a 1024-wide output and a 1000-wide picture give an offset of 12, so texel columns
  // 12 to 1011 show picture columns 0 to 999. A negative offset crops the picture instead.
  const int off = (width - picture) / 2;
  // The columns of `out` that show the picture; an odd difference of widths
  // leaves one column more than the picture has.
  const int first = std::max(0, off);
  const int end = std::min({width, width - off, picture + off});
  // The whole output is cleared first, so texels beside and below the picture stay zero, and
  // therefore transparent.
  std::memset(out, 0, static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < rows; ++y) {
    // Rows step by the whole frame width, including a packed alpha half.
    const uint8_t* source = frame + static_cast<size_t>(y) * frameWidth * 4;
    uint8_t* target = out + static_cast<size_t>(y) * width * 4;
    for (int x = first; x < end; ++x) {
      const int column = x - off;
      const uint8_t* colour = source + column * 4;
      uint8_t* pixel = target + x * 4;
      pixel[0] = colour[0];
      pixel[1] = colour[1];
      pixel[2] = colour[2];
      if (packedAlpha) {
        const uint8_t* grey = source + (picture + column) * 4;
        // The alpha is the grey half's luminance with weights green 59, red 30 and blue 11; for
        // example, blue 200, green 100 and red 50 give 96.
        pixel[3] = static_cast<uint8_t>((59 * grey[1] + 30 * grey[2] + 11 * grey[0]) / 100);
      } else {
        // The mask is indexed by picture column, not texel column.
        pixel[3] = mask ? mask->At(column, y) : 255;
      }
    }
  }
}

VideoMask SoftEdgeMask(int w, int h, int fx, int fy) {
  VideoMask mask{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 255)};
  // fx and fy must be at least 1, which SetSoftSizeXY ensures.
  const float kx = 255.0f / fx;
  const float ky = 255.0f / fy;
  // In 64 bits: wide bands must neither overflow the corner products nor
  // wrap the area to a zero divisor.
  const int64_t bandX = fx, bandY = fy, width = w, height = h;
  const int64_t area = bandX * bandY;
  for (int64_t y = 0; y < height; ++y) {
    for (int64_t x = 0; x < width; ++x) {
      int64_t value = 255;
      // Unlike ApplySoftEdges, the band tests here include the band's boundary.
      const bool left = x <= bandX, right = x >= width - bandX, top = y <= bandY, bottom = y >= height - bandY;
      if (left && top) {
        // For example, with bands of 20, x 10 and y 10 give 10*10*255/400 = 63.
        value = x * y * 255 / area;
      } else if (left && bottom) {
        value = x * (height - y) * 255 / area;
      } else if (right && top) {
        value = (width - x) * y * 255 / area;
      } else if (right && bottom) {
        value = (width - x) * (height - y) * 255 / area;
      } else {
        // In a side band, alpha rises by 255/fx per column: with fx 20, x 10 gives 127.
        if (x <= bandX) value = static_cast<int64_t>(x * kx);
        if (x > width - bandX) value = static_cast<int64_t>((width - x) * kx);
        if (y <= bandY) value = static_cast<int64_t>(y * ky);
        if (y > height - bandY) value = static_cast<int64_t>((height - y) * ky);
      }
      // Clamped to 0 to 255 before storing.
      mask.alpha[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
    }
  }
  return mask;
}

}  // namespace Kestrum
