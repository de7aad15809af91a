#include "Kestrum/Video/VideoFrameCopy.h"

#include <algorithm>
#include <cstring>

namespace Kestrum {

void CopyVideoFrame(const uint8_t* frame, int frameWidth, int frameHeight, bool packedAlpha,
                    const std::vector<uint8_t>* mask, uint8_t* out, int width, int height) {
  const int rows = std::min(frameHeight, height);
  const int picture = packedAlpha ? frameWidth / 2 : frameWidth;
  const int off = (width - picture) / 2;
  std::memset(out, 0, static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < rows; ++y) {
    const uint8_t* source = frame + static_cast<size_t>(y) * frameWidth * 4;
    uint8_t* target = out + static_cast<size_t>(y) * width * 4;
    for (int x = std::max(0, off); x < width - off; ++x) {
      const int column = x - off;
      // An odd difference of widths leaves one column more than the picture has.
      if (column >= picture) break;
      const uint8_t* colour = source + column * 4;
      uint8_t* pixel = target + x * 4;
      pixel[0] = colour[0];
      pixel[1] = colour[1];
      pixel[2] = colour[2];
      if (packedAlpha) {
        const uint8_t* grey = source + (picture + column) * 4;
        pixel[3] = static_cast<uint8_t>((59 * grey[1] + 30 * grey[2] + 11 * grey[0]) / 100);
      } else {
        pixel[3] = mask ? (*mask)[static_cast<size_t>(y) * frameWidth + column] : 255;
      }
    }
  }
}

std::vector<uint8_t> SoftEdgeMask(int w, int h, int fx, int fy) {
  std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 255);
  const float kx = 255.0f / fx;
  const float ky = 255.0f / fy;
  // In 64 bits: wide bands must neither overflow the corner products nor
  // wrap the area to a zero divisor.
  const int64_t bandX = fx, bandY = fy, width = w, height = h;
  const int64_t area = bandX * bandY;
  for (int64_t y = 0; y < height; ++y) {
    for (int64_t x = 0; x < width; ++x) {
      int64_t value = 255;
      const bool left = x <= bandX, right = x >= width - bandX, top = y <= bandY, bottom = y >= height - bandY;
      if (left && top) {
        value = x * y * 255 / area;
      } else if (left && bottom) {
        value = x * (height - y) * 255 / area;
      } else if (right && top) {
        value = (width - x) * y * 255 / area;
      } else if (right && bottom) {
        value = (width - x) * (height - y) * 255 / area;
      } else {
        if (x <= bandX) value = static_cast<int64_t>(x * kx);
        if (x > width - bandX) value = static_cast<int64_t>((width - x) * kx);
        if (y <= bandY) value = static_cast<int64_t>(y * ky);
        if (y > height - bandY) value = static_cast<int64_t>((height - y) * ky);
      }
      mask[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
    }
  }
  return mask;
}

}  // namespace Kestrum
