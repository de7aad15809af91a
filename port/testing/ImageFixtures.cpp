/*
 * Builds image files in memory for tests. DDS files are written field by field: a 128-byte block
 * made of the tag and a 124-byte header, then pixel or block data. The DDS pixel layout comes from
 * a per-format table of bit masks. PNG, JPEG, BMP and TGA convert the 0xAARRGGBB texels to RGBA
 * bytes and let stb_image_write append its output to a vector through a callback.
 */
#include "port/testing/ImageFixtures.h"

#include <stb_image_write.h>

#include "port/gfx/Types.h"

namespace port::testing {

namespace gfx = port::gfx;

namespace {

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  // Writes little-endian into bytes that already exist, unlike a push_back.
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct Layout {
  uint32_t bits, r, g, b, a;
  bool luminance;
};

// Bits per pixel and the channel masks of each supported format. Unknown formats give bits 0,
// which DdsBytes rejects.
Layout LayoutOf(int32_t format) {
  switch (format) {
    case gfx::fmt::A8R8G8B8: return {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, false};
    case gfx::fmt::X8R8G8B8: return {32, 0xFF0000, 0xFF00, 0xFF, 0, false};
    case gfx::fmt::R8G8B8: return {24, 0xFF0000, 0xFF00, 0xFF, 0, false};
    case gfx::fmt::R5G6B5: return {16, 0xF800, 0x07E0, 0x1F, 0, false};
    case gfx::fmt::X1R5G5B5: return {16, 0x7C00, 0x03E0, 0x1F, 0, false};
    case gfx::fmt::A1R5G5B5: return {16, 0x7C00, 0x03E0, 0x1F, 0x8000, false};
    case gfx::fmt::A4R4G4B4: return {16, 0x0F00, 0x00F0, 0x0F, 0xF000, false};
    case gfx::fmt::L8: return {8, 0xFF, 0, 0, 0, true};
    default: return {0, 0, 0, 0, 0, false};
  }
}

// The top bits of an 8-bit channel placed into a mask.
uint32_t Pack(uint8_t value, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0, bits = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
  // Keeps the value's top bits: for red in R5G6B5 (mask 0xF800, shift 11, bits 5), 0xFF becomes
  // 0x1F << 11 = 0xF800, and 0x80 becomes 0x8000.
  return (static_cast<uint32_t>(value) >> (8 - bits)) << shift;
}

std::vector<uint8_t> Header(int width, int height, uint32_t pfFlags, uint32_t fourCC, const Layout& l,
                            uint32_t pitchOrSize, bool linearSize) {
  // The header is zero-filled first, so every field not written below stays 0.
  std::vector<uint8_t> out(128, 0);
  out[0] = 'D';
  out[1] = 'D';
  out[2] = 'S';
  out[3] = ' ';
  Put32(out, 4, 124);
  // linearSize switches the header flag that goes with the value at offset 20: the size of the
  // whole data here, or the row pitch otherwise.
  Put32(out, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (linearSize ? 0x80000 : 0x8));
  Put32(out, 12, static_cast<uint32_t>(height));
  Put32(out, 16, static_cast<uint32_t>(width));
  Put32(out, 20, pitchOrSize);
  Put32(out, 28, 1);
  Put32(out, 76, 32);
  Put32(out, 80, pfFlags);
  Put32(out, 84, fourCC);
  Put32(out, 88, l.bits);
  Put32(out, 92, l.r);
  Put32(out, 96, l.g);
  Put32(out, 100, l.b);
  Put32(out, 104, l.a);
  Put32(out, 108, 0x1000);  // texture
  return out;
}

std::vector<uint8_t> ToRgba(const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> rgba(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
    // Alpha moves from the top byte to the fourth: 0x80FF0000 becomes FF 00 00 80.
    rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
  }
  return rgba;
}

// stb_image_write's output callback; context is the vector being filled, and each call appends
// size bytes.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> DdsBytes(int32_t format, int width, int height, const std::vector<uint32_t>& argb) {
  const Layout l = LayoutOf(format);
  // An unknown format, or a texel count other than width × height, gives an empty vector.
  if (l.bits == 0 || argb.size() != static_cast<size_t>(width) * height) return {};
  const uint32_t bytesPerPixel = l.bits / 8;
  // The alpha flag is set only for formats with an alpha mask.
  const uint32_t pfFlags = (l.luminance ? 0x20000 : 0x40) | (l.a ? 0x1 : 0);
  std::vector<uint8_t> out = Header(width, height, pfFlags, 0, l, width * bytesPerPixel, false);
  for (uint32_t c : argb) {
    const uint8_t a = static_cast<uint8_t>(c >> 24), r = static_cast<uint8_t>(c >> 16),
                  g = static_cast<uint8_t>(c >> 8), b = static_cast<uint8_t>(c);
    // L8 stores only the red byte. With A4R4G4B4, 0xFF336699 packs to 0xF369, which the loop below
    // writes as 69 F3. A format without an alpha mask drops alpha, because Pack returns 0 for a
    // zero mask.
    const uint32_t pixel = l.luminance ? r : Pack(r, l.r) | Pack(g, l.g) | Pack(b, l.b) | Pack(a, l.a);
    for (uint32_t i = 0; i < bytesPerPixel; ++i) out.push_back(static_cast<uint8_t>(pixel >> (8 * i)));
  }
  return out;
}

std::vector<uint8_t> DdsBlockBytes(int32_t fourCC, int width, int height, const std::vector<uint8_t>& blocks) {
  // An empty Layout leaves the bit count and masks 0, and the linear size is the byte count of the
  // blocks.
  std::vector<uint8_t> out = Header(width, height, 0x4, static_cast<uint32_t>(fourCC), Layout{},
                                    static_cast<uint32_t>(blocks.size()), true);
  out.insert(out.end(), blocks.begin(), blocks.end());
  return out;
}

std::vector<uint8_t> PngBytes(int width, int height, const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> rgba = ToRgba(argb);
  // The row stride is width × 4 bytes of RGBA. A failed write leaves the vector empty or partial.
  stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

std::vector<uint8_t> JpegBytes(int width, int height, const std::vector<uint32_t>& argb, int quality) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> rgba = ToRgba(argb);
  // quality is passed to stb as it stands.
  stbi_write_jpg_to_func(Append, &out, width, height, 4, rgba.data(), quality);
  return out;
}

std::vector<uint8_t> BmpBytes(int width, int height, const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> rgba = ToRgba(argb);
  stbi_write_bmp_to_func(Append, &out, width, height, 4, rgba.data());
  return out;
}

std::vector<uint8_t> TgaBytes(int width, int height, const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> rgba = ToRgba(argb);
  stbi_write_tga_to_func(Append, &out, width, height, 4, rgba.data());
  return out;
}

}  // namespace port::testing
