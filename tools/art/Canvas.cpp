/*
 * Writes the canvas to an 8-bit RGBA PNG at the highest zlib level. Colour channels are clamped to
 * 0..1 and, when levels > 0, rounded to that many steps; alpha is only clamped. Any texel whose
 * alpha rounds to 0 has its colour zeroed.
 */
#include "Canvas.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace art {

bool Canvas::SavePng(const std::string& path, int levels) const {
  std::vector<uint8_t> bytes(px_.size() * 4);
  auto quantise = [levels](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // With levels 3, v = 0.6 gives round(1.2) / 2 = 0.5, which is stored as lround(127.5) = 128.
    if (levels > 0) v = std::round(v * (levels - 1)) / (levels - 1);
    return uint8_t(std::lround(v * 255));
  };
  for (size_t i = 0; i < px_.size(); ++i) {
    const Rgba& c = px_[i];
    bytes[i * 4 + 0] = quantise(c.r);
    bytes[i * 4 + 1] = quantise(c.g);
    bytes[i * 4 + 2] = quantise(c.b);
    // Fully transparent texels keep no colour, which packs better.
    bytes[i * 4 + 3] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
    if (!bytes[i * 4 + 3]) bytes[i * 4 + 0] = bytes[i * 4 + 1] = bytes[i * 4 + 2] = 0;
  }
  // This is a global stb setting, so it applies to every later write in the process.
  stbi_write_png_compression_level = 9;
  return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}

}  // namespace art
