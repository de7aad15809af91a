// Our reader of DDS files: the header, the top level, and nothing else. Every
// size is checked against the data before a byte of the level is read.
#include <cstdint>
#include <cstring>
#include <new>

#include "port/gfx/ImageDecoders.h"

namespace port::gfx {

namespace {

// Offsets of the DDS pixel format flags that select how the data after the header is read.
constexpr size_t kHeaderEnd = 128;  // "DDS " + 124-byte header
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kPfLuminance = 0x20000;

// Little-endian, as every DDS field is: bytes 01 02 03 04 read as 0x04030201.
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint32_t Read16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }

struct MaskFormat {
  uint32_t bits, r, g, b, a;
  int32_t format;
};

// The uncompressed layouts read, by bit count and channel masks.
constexpr MaskFormat kMaskFormats[] = {
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, fmt::A8R8G8B8},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, fmt::X8R8G8B8},
    {24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, fmt::R8G8B8},
    {16, 0xF800, 0x07E0, 0x001F, 0, fmt::R5G6B5},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000, fmt::A1R5G5B5},
    {16, 0x7C00, 0x03E0, 0x001F, 0, fmt::X1R5G5B5},
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000, fmt::A4R4G4B4},
};

// One channel widened to eight bits; a missing channel reads `absent`.
struct Channel {
  // shift is the position of the mask's lowest set bit and max the value the mask holds once
  // shifted down; both stay 0 for an empty mask.
  uint32_t mask = 0, shift = 0, max = 0;
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (((m >> shift) & 1) == 0) ++shift;
    max = m >> shift;
  }
  uint8_t Read(uint32_t pixel, uint8_t absent) const {
    if (!mask) return absent;
    const uint32_t v = (pixel & mask) >> shift;
    // Rounds to the nearest 8-bit value: a 5-bit value 16 with max 31 gives (16*255+15)/31 = 132,
    // and 31 gives 255.
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

// Output texels are stored as B, G, R, A bytes.
void Put(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  out[0] = b;
  out[1] = g;
  out[2] = r;
  out[3] = a;
}

// Rows are packed with no padding, so row y starts at y times width times bytes per pixel.
void DecodeMasked(const uint8_t* data, const MaskFormat& f, bool luminance, int w, int h, uint8_t* out) {
  const Channel r(f.r), g(f.g), b(f.b), a(f.a);
  const size_t bytesPerPixel = f.bits / 8;
  const size_t pitch = static_cast<size_t>(w) * bytesPerPixel;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = data + pitch * y;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + bytesPerPixel * x;
      uint32_t pixel = 0;
      // Assembles the pixel little-endian from 1 to 4 bytes, so the masks apply to the value as
      // the file stores it.
      for (size_t i = 0; i < bytesPerPixel; ++i) pixel |= static_cast<uint32_t>(p[i]) << (8 * i);
      uint8_t* o = out + (static_cast<size_t>(y) * w + x) * 4;
      if (luminance) {
        // Luminance formats keep their single channel in the red mask and are written as opaque
        // grey.
        const uint8_t l = r.Read(pixel, 0);
        Put(o, l, l, l, 255);
      } else {
        Put(o, r.Read(pixel, 0), g.Read(pixel, 0), b.Read(pixel, 0), a.Read(pixel, 255));
      }
    }
  }
}

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

Rgba Expand565(uint32_t c) {
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  Rgba o;
  // Replicating the top bits fills the low bits, so 31 widens to 255 and 0 to 0.
  o.r = static_cast<uint8_t>(r << 3 | r >> 2);
  o.g = static_cast<uint8_t>(g << 2 | g >> 4);
  o.b = static_cast<uint8_t>(b << 3 | b >> 2);
  return o;
}

uint8_t Mix(uint8_t a, uint8_t b, int wa, int wb) {
  const int total = wa + wb;
  // Weighted average rounded to nearest: Mix(0, 255, 2, 1) = (255 + 1) / 3 = 85.
  return static_cast<uint8_t>((a * wa + b * wb + total / 2) / total);
}

// The colour half of a block: 4x4 texels, row-major.
void DecodeColourBlock(const uint8_t* block, bool allowOneBitAlpha, Rgba texels[16]) {
  const uint32_t c0 = Read16(block), c1 = Read16(block + 2);
  Rgba palette[4];
  palette[0] = Expand565(c0);
  palette[1] = Expand565(c1);
  const Rgba& p0 = palette[0];
  const Rgba& p1 = palette[1];
  // The endpoints' order picks the mode: c0 > c1 gives four opaque colours at thirds, otherwise
  // three colours at halves plus transparent; blocks with separate alpha always use the
  // four-colour mode.
  if (c0 > c1 || !allowOneBitAlpha) {
    palette[2] = {Mix(p0.r, p1.r, 2, 1), Mix(p0.g, p1.g, 2, 1), Mix(p0.b, p1.b, 2, 1), 255};
    palette[3] = {Mix(p0.r, p1.r, 1, 2), Mix(p0.g, p1.g, 1, 2), Mix(p0.b, p1.b, 1, 2), 255};
  } else {
    palette[2] = {Mix(p0.r, p1.r, 1, 1), Mix(p0.g, p1.g, 1, 1), Mix(p0.b, p1.b, 1, 1), 255};
    palette[3] = {0, 0, 0, 0};  // DXT1's transparent black
  }
  const uint32_t indices = Read32(block + 4);
  // Two bits per texel, texel 0 in the lowest bits.
  for (int i = 0; i < 16; ++i) texels[i] = palette[(indices >> (2 * i)) & 3];
}

void DecodeExplicitAlpha(const uint8_t* block, Rgba texels[16]) {
  for (int i = 0; i < 16; ++i) {
    // Four bits per texel, the low nibble of each byte first; multiplying by 17 maps 15 to 255.
    const uint8_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
    texels[i].a = static_cast<uint8_t>(nibble * 17);
  }
}

void DecodeInterpolatedAlpha(const uint8_t* block, Rgba texels[16]) {
  const uint8_t a0 = block[0], a1 = block[1];
  uint8_t palette[8] = {a0, a1};
  // a0 > a1 gives six steps between the endpoints (index 2 is (6*a0 + a1)/7); otherwise four steps
  // (index 2 is (4*a0 + a1)/5) plus fixed 0 and 255.
  if (a0 > a1) {
    for (int i = 2; i < 8; ++i) palette[i] = Mix(a0, a1, 8 - i, i - 1);
  } else {
    for (int i = 2; i < 6; ++i) palette[i] = Mix(a0, a1, 6 - i, i - 1);
    palette[6] = 0;
    palette[7] = 255;
  }
  uint64_t bits = 0;
  // The 16 three-bit indices fill the block's last 48 bits, texel 0 lowest.
  for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) texels[i].a = palette[(bits >> (3 * i)) & 7];
}

void DecodeDxt(const uint8_t* data, int32_t format, int w, int h, uint8_t* out) {
  // Blocks cover 4x4 texels, rounding up: a 5-pixel-wide image has 2 blocks per row.
  const int blocksWide = (w + 3) / 4, blocksHigh = (h + 3) / 4;
  const size_t blockBytes = format == fmt::Dxt1 ? 8 : 16;
  for (int by = 0; by < blocksHigh; ++by) {
    for (int bx = 0; bx < blocksWide; ++bx) {
      const uint8_t* block = data + (static_cast<size_t>(by) * blocksWide + bx) * blockBytes;
      Rgba texels[16];
      if (format == fmt::Dxt1) {
        DecodeColourBlock(block, true, texels);
      } else {
        // In 16-byte blocks the alpha half comes first and the colour half second.
        DecodeColourBlock(block + 8, false, texels);
        if (format == fmt::Dxt3) {
          DecodeExplicitAlpha(block, texels);
        } else {
          DecodeInterpolatedAlpha(block, texels);
        }
      }
      for (int ty = 0; ty < 4; ++ty) {
        for (int tx = 0; tx < 4; ++tx) {
          const int x = bx * 4 + tx, y = by * 4 + ty;
          if (x >= w || y >= h) continue;  // edge blocks of odd sizes
          const Rgba& t = texels[ty * 4 + tx];
          Put(out + (static_cast<size_t>(y) * w + x) * 4, t.r, t.g, t.b, t.a);
        }
      }
    }
  }
}

}  // namespace

bool IsDds(const uint8_t* bytes, size_t length) { return length >= 4 && std::memcmp(bytes, "DDS ", 4) == 0; }

bool DdsImageSize(const uint8_t* bytes, size_t length, int* width, int* height) {
  // The 124 is the header's own size field, which must match.
  if (!IsDds(bytes, length) || length < kHeaderEnd || Read32(bytes + 4) != 124) return false;
  const uint32_t h = Read32(bytes + 12), w = Read32(bytes + 16);
  // Sizes beyond INT32_MAX are refused so the casts to int keep their value.
  if (w > INT32_MAX || h > INT32_MAX) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

Result DecodeDds(const uint8_t* bytes, size_t length, bool wantOwnFormat, DecodedImage* out) {
  if (!IsDds(bytes, length) || length < kHeaderEnd || Read32(bytes + 4) != 124) return result::InvalidData;
  const uint32_t height = Read32(bytes + 12), width = Read32(bytes + 16);
  // Bounding each side and the texel count keeps width times height times 4 within size_t before
  // the output is allocated.
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
      static_cast<uint64_t>(width) * height > kMaxImageTexels) {
    return result::InvalidData;
  }
  // The pixel format structure starts at byte 76: flags at +4, code at +8, bit count at +12, masks
  // from +16.
  const uint8_t* pf = bytes + 76;
  const uint32_t pfFlags = Read32(pf + 4);
  int32_t format = fmt::Unknown;
  const MaskFormat* masks = nullptr;
  bool luminance = false;
  static const MaskFormat kL8 = {8, 0xFF, 0, 0, 0, fmt::L8};
  if (pfFlags & kPfFourCC) {
    const int32_t fourCC = static_cast<int32_t>(Read32(pf + 8));
    // The DXT format tags are compared directly with the file's code; any other code leaves format
    // Unknown.
    if (fourCC == fmt::Dxt1 || fourCC == fmt::Dxt3 || fourCC == fmt::Dxt5) format = fourCC;
  } else if (pfFlags & (kPfRgb | kPfLuminance)) {
    const uint32_t bits = Read32(pf + 12), r = Read32(pf + 16), g = Read32(pf + 20), b = Read32(pf + 24);
    // Without the alpha flag the alpha mask is ignored, so such files match only table rows with
    // no alpha.
    const uint32_t a = (pfFlags & kPfAlphaPixels) ? Read32(pf + 28) : 0;
    if (pfFlags & kPfLuminance) {
      if (bits == 8 && r == 0xFF && a == 0) masks = &kL8;
      luminance = masks != nullptr;
    } else {
      for (const MaskFormat& f : kMaskFormats) {
        // The whole table is scanned and the last match kept; a 32-bit file with a zero alpha mask
        // matches X8R8G8B8.
        if (f.bits == bits && f.r == r && f.g == g && f.b == b && f.a == a) masks = &f;
      }
    }
    if (masks) format = masks->format;
  }
  if (format == fmt::Unknown) return result::InvalidData;

  const uint64_t levelBytes = LevelByteSize(format, static_cast<int>(width), static_cast<int>(height));
  // length is at least kHeaderEnd here, so the subtraction cannot wrap; too short data is refused
  // before any read of the level.
  if (levelBytes > length - kHeaderEnd) return result::InvalidData;  // truncated

  try {
    // Zero-filled, so a failed allocation comes back as OutOfMemory rather than an exception.
    out->bgra.assign(static_cast<size_t>(width) * height * 4, 0);
  } catch (const std::bad_alloc&) {
    return result::OutOfMemory;
  }
  const uint8_t* data = bytes + kHeaderEnd;
  if (masks) {
    DecodeMasked(data, *masks, luminance, static_cast<int>(width), static_cast<int>(height), out->bgra.data());
  } else {
    DecodeDxt(data, format, static_cast<int>(width), static_cast<int>(height), out->bgra.data());
  }
  out->width = out->srcWidth = static_cast<int>(width);
  out->height = out->srcHeight = static_cast<int>(height);
  // The pixels are always 8-bit BGRA; only the tag varies: A8R8G8B8 unless the caller wants the
  // file's own format, where 24-bit and luminance become X8R8G8B8 as their alpha is always 255.
  if (!wantOwnFormat) {
    out->format = fmt::A8R8G8B8;
  } else if (format == fmt::R8G8B8 || format == fmt::L8) {
    out->format = fmt::X8R8G8B8;
  } else {
    out->format = format;
  }
  return result::Ok;
}

}  // namespace port::gfx
