/*
 * Helpers over the surface-format tags and the small records: format classification, the byte size
 * of one level, texel reads from read-back pixels, and parsing a driver version out of the OpenGL
 * version string.
 */
#include "port/gfx/Types.h"

#include <cctype>
#include <cstring>

namespace port::gfx {

bool IsCompressedFormat(int32_t format) {
  return format == fmt::Dxt1 || format == fmt::Dxt3 || format == fmt::Dxt5;
}

bool IsBackBufferFormat(int32_t format) {
  switch (format) {
    case fmt::A8R8G8B8:
    case fmt::X8R8G8B8:
    case fmt::R5G6B5:
    case fmt::X1R5G5B5:
    case fmt::A1R5G5B5:
      return true;
    default:
      return false;
  }
}

bool FormatHasAlpha(int32_t format) {
  switch (format) {
    case fmt::A8R8G8B8:
    case fmt::A1R5G5B5:
    case fmt::A4R4G4B4:
    case fmt::Dxt1:
    case fmt::Dxt3:
    case fmt::Dxt5:
      return true;
    default:
      return false;
  }
}

uint64_t LevelByteSize(int32_t format, int width, int height) {
  // Negative sizes count as zero, so any format then gives 0 bytes.
  const uint64_t w = width > 0 ? static_cast<uint64_t>(width) : 0;
  const uint64_t h = height > 0 ? static_cast<uint64_t>(height) : 0;
  // DXT stores 4x4 blocks, so sides round up: 5 x 3 makes 2 x 1 = 2 blocks, which is 16 bytes in
  // DXT1.
  const uint64_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
  switch (format) {
    case fmt::Dxt1:
      return blocks * 8;
    case fmt::Dxt3:
    case fmt::Dxt5:
      return blocks * 16;
    case fmt::R8G8B8:
      return w * h * 3;
    case fmt::R5G6B5:
    case fmt::X1R5G5B5:
    case fmt::A1R5G5B5:
    case fmt::A4R4G4B4:
    case fmt::D16:
      return w * h * 2;
    case fmt::L8:
      return w * h;
    default:
      // Every tag not listed, including A8R8G8B8, X8R8G8B8 and Unknown, counts as four bytes a
      // texel.
      return w * h * 4;
  }
}

uint32_t Pixels::At(int x, int y) const {
  // A coordinate outside the image reads as 0.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = bgra.data() + (static_cast<size_t>(y) * width + x) * 4;
  // Bytes B, G, R, A packed lowest first give 0xAARRGGBB.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void ParseDriverVersion(const std::string& glVersion, uint16_t out[4]) {
  std::memset(out, 0, 4 * sizeof(uint16_t));
  // The last whitespace-separated word that begins with a digit.
  size_t best = std::string::npos;
  for (size_t i = 0; i < glVersion.size(); ++i) {
    const bool wordStart = i == 0 || std::isspace(static_cast<unsigned char>(glVersion[i - 1]));
    // best is overwritten at each match, so the last such word wins: "4.5 (Compatibility Profile)
    // Mesa 22.3.6" picks "22.3.6".
    if (wordStart && std::isdigit(static_cast<unsigned char>(glVersion[i]))) best = i;
  }
  if (best == std::string::npos) return;
  int part = 0;
  uint32_t value = 0;
  bool inNumber = false;
  for (size_t i = best; i < glVersion.size() && part < 4; ++i) {
    const char c = glVersion[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      value = value * 10 + static_cast<uint32_t>(c - '0');
      // Each part saturates at 65535 rather than wrapping when a digit run is long.
      if (value > 0xFFFF) value = 0xFFFF;
      inNumber = true;
    } else if (c == '.' && inNumber) {
      out[part++] = static_cast<uint16_t>(value);
      value = 0;
      inNumber = false;
    } else {
      // Any other character ends the parse, including a dot with no digits before it, as in
      // "1..2".
      break;
    }
  }
  // The last number has no dot after it: "22.3.6" stores 22 and 3 at the dots and 6 here, leaving
  // out[3] at 0.
  if (inNumber && part < 4) out[part] = static_cast<uint16_t>(value);
}

}  // namespace port::gfx
