// Our DDS reader: every format at an odd size, block decoding, the format tag
// kept or not, and damaged files refused.
#include <gtest/gtest.h>

#include <cstring>

#include "DrawHarness.h"
#include "port/gfx/Image.h"
#include "port/testing/ImageFixtures.h"

namespace port::gfx::test {
namespace {

using port::testing::DdsBlockBytes;
using port::testing::DdsBytes;

// This wraps the decoded size and BGRA words in a Pixels so that Pixels::At reads a texel at
// column x, row y.
uint32_t Texel(const DecodedImage& image, int x, int y) {
  Pixels p;
  p.width = image.width;
  p.height = image.height;
  p.bgra = image.bgra;
  return p.At(x, y);
}

// ownTag is the format DecodeImage reports when asked to keep the file's format. alpha says the
// format stores alpha, luminance says it stores one grey channel, and eightBit says each channel
// has eight bits.
struct FormatCase {
  const char* name;
  int32_t format;
  int32_t ownTag;
  bool alpha, luminance, eightBit;
};

// R8G8B8 and L8 have no tag of their own after decoding: both report X8R8G8B8 when the format is
// kept.
const FormatCase kFormats[] = {
    {"A8R8G8B8", fmt::A8R8G8B8, fmt::A8R8G8B8, true, false, true},
    {"X8R8G8B8", fmt::X8R8G8B8, fmt::X8R8G8B8, false, false, true},
    {"R8G8B8", fmt::R8G8B8, fmt::X8R8G8B8, false, false, true},
    {"R5G6B5", fmt::R5G6B5, fmt::R5G6B5, false, false, false},
    {"X1R5G5B5", fmt::X1R5G5B5, fmt::X1R5G5B5, false, false, false},
    {"A1R5G5B5", fmt::A1R5G5B5, fmt::A1R5G5B5, true, false, false},
    {"A4R4G4B4", fmt::A4R4G4B4, fmt::A4R4G4B4, true, false, false},
    {"L8", fmt::L8, fmt::X8R8G8B8, false, true, true},
};

// 5 x 3 texels every format holds exactly: channels 0 or 255 where the format
// has few bits, any values where it has eight.
std::vector<uint32_t> SourceTexels(const FormatCase& f) {
  std::vector<uint32_t> texels;
  for (uint32_t i = 0; i < 15; ++i) {
    // For narrow formats, bits 0 to 3 of i switch red, green, blue and alpha fully on or off. So
    // the 15 texels cover 15 of the 16 combinations, and every value survives 1-, 4-, 5- or 6-bit
    // channels unchanged.
    uint32_t a = (i & 8) ? 0xFF : 0, r = (i & 1) ? 0xFF : 0, g = (i & 2) ? 0xFF : 0, b = (i & 4) ? 0xFF : 0;
    // For texel 14 the values are a 194, r 238, g 73 and b 101. Each stays within 0..255 for every
    // i below 15, so no channel spills into its neighbour.
    if (f.eightBit) {
      a = 40 + i * 11;
      r = i * 17;
      g = 255 - i * 13;
      b = i * 7 + 3;
    }
    texels.push_back(a << 24 | r << 16 | g << 8 | b);
  }
  return texels;
}

uint32_t Expected(const FormatCase& f, uint32_t source) {
  // Luminance files keep only the red channel of the source, widened to grey and made opaque. For
  // example, red 0x22 becomes 0xFF222222.
  if (f.luminance) {
    const uint32_t l = (source >> 16) & 0xFF;
    return 0xFF000000u | l << 16 | l << 8 | l;
  }
  // A format without alpha always decodes as opaque, whatever alpha the source texel held.
  return f.alpha ? source : (source | 0xFF000000u);
}

TEST(DdsDecode, UncompressedFormatsAtAnOddSize) {
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<uint32_t> source = SourceTexels(f);
    const std::vector<uint8_t> file = DdsBytes(f.format, 5, 3, source);
    ASSERT_FALSE(file.empty());
    // Each file is decoded twice. When own is false, every format must come back as A8R8G8B8 with
    // the same texels.
    for (bool own : {true, false}) {
      DecodedImage image;
      ASSERT_EQ(result::Ok, DecodeImage(file.data(), file.size(), own, &image));
      EXPECT_EQ(5, image.width);
      EXPECT_EQ(3, image.height);
      EXPECT_EQ(5, image.srcWidth);
      EXPECT_EQ(3, image.srcHeight);
      EXPECT_EQ(own ? f.ownTag : fmt::A8R8G8B8, image.format);
      for (int i = 0; i < 15; ++i) EXPECT_EQ(Expected(f, source[i]), Texel(image, i % 5, i / 5)) << "texel " << i;
    }
  }
}

// As a worked case for R5G6B5, red 0x80 keeps 5 bits, giving 16. Widening gives 16<<3 | 16>>2 =
// 0x84. Green, 6 bits of 32, gives 32<<2 | 32>>4 = 0x82, and blue 1 gives 0x08.
TEST(DdsDecode, NarrowChannelsWidenByRepeatingTheirBits) {
  struct Case {
    int32_t format;
    uint32_t source, expected;
  } cases[] = {
      {fmt::R5G6B5, 0xFF808008, 0xFF848208},    // r5 16, g6 32, b5 1
      {fmt::A4R4G4B4, 0x88442211, 0x88442211},  // nibbles times 17
      {fmt::A1R5G5B5, 0x80F80000, 0xFFFF0000},  // alpha bit set at 0x80
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> file = DdsBytes(c.format, 1, 1, {c.source});
    DecodedImage image;
    ASSERT_EQ(result::Ok, DecodeImage(file.data(), file.size(), true, &image));
    EXPECT_EQ(c.expected, Texel(image, 0, 0)) << std::hex << c.format;
  }
}

// This builds one DXT colour block: two 16-bit 5:6:5 endpoints, little-endian, then four index
// bytes, one per row. Texel x of a row uses bits 2x and 2x+1.
std::vector<uint8_t> Block8(uint16_t c0, uint16_t c1, std::initializer_list<uint8_t> indices) {
  std::vector<uint8_t> b = {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8)};
  b.insert(b.end(), indices.begin(), indices.end());
  return b;
}

TEST(DdsDecode, Dxt1FourColourAndOneBitAlphaBlocks) {
  // 5 x 3: two blocks side by side; the second is cut to one column.
  std::vector<uint8_t> blocks = Block8(0xF800, 0x001F, {0xE4, 0, 0, 0});  // red > blue: 4 colours
  // Only column 0 of this block lands in the image, at x = 4. Its row bytes 0x03, 0x02 and 0x01
  // give that column indices 3, 2 and 1.
  const std::vector<uint8_t> second = Block8(0x001F, 0xF800, {0x03, 0x02, 0x01, 0});  // blue <= red
  blocks.insert(blocks.end(), second.begin(), second.end());
  const std::vector<uint8_t> file = DdsBlockBytes(fmt::Dxt1, 5, 3, blocks);
  DecodedImage image;
  ASSERT_EQ(result::Ok, DecodeImage(file.data(), file.size(), true, &image));
  EXPECT_EQ(fmt::Dxt1, image.format);
  // Row byte 0xE4 gives texels 0 to 3 the indices 0, 1, 2 and 3. Index 2 is two thirds c0 plus one
  // third c1, so red is 0xAA and blue is 0x55. Index 3 is the reverse. The later rows are zero, so
  // (3, 2) is c0.
  EXPECT_EQ(0xFFFF0000u, Texel(image, 0, 0));
  EXPECT_EQ(0xFF0000FFu, Texel(image, 1, 0));
  EXPECT_EQ(0xFFAA0055u, Texel(image, 2, 0));  // two thirds red
  EXPECT_EQ(0xFF5500AAu, Texel(image, 3, 0));
  EXPECT_EQ(0xFFFF0000u, Texel(image, 3, 2));
  EXPECT_EQ(0x00000000u, Texel(image, 4, 0)) << "index 3 of a three-colour block is transparent";
  // Index 2 of a three-colour block is the midpoint of red and blue. It is compared with Near
  // because the halving of 0xFF may round either way.
  EXPECT_TRUE(Near(0xFF800080u, Texel(image, 4, 1)));
  EXPECT_EQ(0xFFFF0000u, Texel(image, 4, 2));

  // The same image stays usable for a second decode. A transparent index keeps alpha 0 when
  // converted to A8R8G8B8.
  ASSERT_EQ(result::Ok, DecodeImage(file.data(), file.size(), false, &image));
  EXPECT_EQ(fmt::A8R8G8B8, image.format);
  EXPECT_EQ(0x00000000u, Texel(image, 4, 0));
}

TEST(DdsDecode, Dxt3ExplicitAlphaOverAlwaysFourColours) {
  // Each row of alpha is a little-endian 16-bit word holding one nibble per texel, lowest first.
  // The decoder widens each nibble by 17, so 8 gives 0x88.
  std::vector<uint8_t> blocks = {0x8F, 0x00, 0xF0, 0x00, 0, 0, 0, 0};  // alpha nibbles F, 8 / 0, F
  // black <= white, which in DXT3 still means four colours.
  const std::vector<uint8_t> colour = Block8(0x0000, 0xFFFF, {0x0C, 0x09, 0, 0});
  blocks.insert(blocks.end(), colour.begin(), colour.end());
  const std::vector<uint8_t> file = DdsBlockBytes(fmt::Dxt3, 2, 2, blocks);
  DecodedImage image;
  ASSERT_EQ(result::Ok, DecodeImage(file.data(), file.size(), true, &image));
  EXPECT_EQ(fmt::Dxt3, image.format);
  EXPECT_EQ(0xFF000000u, Texel(image, 0, 0));
  EXPECT_EQ(0x88AAAAAAu, Texel(image, 1, 0));
  EXPECT_EQ(0x00FFFFFFu, Texel(image, 0, 1));
  EXPECT_EQ(0xFF555555u, Texel(image, 1, 1));
}

TEST(DdsDecode, Dxt5InterpolatedAlpha) {
  // a0 0x20 <= a1 0x40: six steps plus 0 and 255. Indices 0, 6, 7, 1 for texels 0..3.
  std::vector<uint8_t> blocks = {0x20, 0x40, 0xF0, 0x03, 0, 0, 0, 0};
  const std::vector<uint8_t> colour = Block8(0x07E0, 0x0000, {0, 0, 0, 0});
  blocks.insert(blocks.end(), colour.begin(), colour.end());
  // a0 255 > a1 0: eight steps; index 2 is six sevenths of a0.
  const std::vector<uint8_t> eight = {0xFF, 0x00, 0x02, 0, 0, 0, 0, 0};
  // The second block, at x 4 to 6, has the same green colour block but its own alpha.
  blocks.insert(blocks.end(), eight.begin(), eight.end());
  blocks.insert(blocks.end(), colour.begin(), colour.end());
  const std::vector<uint8_t> file = DdsBlockBytes(fmt::Dxt5, 7, 1, blocks);
  DecodedImage image;
  ASSERT_EQ(result::Ok, DecodeImage(file.data(), file.size(), true, &image));
  EXPECT_EQ(fmt::Dxt5, image.format);
  // With a0 <= a1, index 6 means alpha 0 and index 7 means 255. So texels 0 to 3 get 0x20, 0, 0xFF
  // and 0x40 over the 0x07E0 green.
  EXPECT_EQ(0x2000FF00u, Texel(image, 0, 0));
  EXPECT_EQ(0x0000FF00u, Texel(image, 1, 0));
  EXPECT_EQ(0xFF00FF00u, Texel(image, 2, 0));
  EXPECT_EQ(0x4000FF00u, Texel(image, 3, 0));  // index 1 of the first block
  // Six sevenths of 255 is about 218.6, so 0xDB is checked with Near rather than exactly.
  EXPECT_TRUE(Near(0xDB00FF00u, Texel(image, 4, 0)));
}

// This writes v little-endian at byte offset at. It needs at + 4 <= bytes.size().
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(DdsDecode, DamagedOrTruncatedFilesAreRefused) {
  const std::vector<uint8_t> argb = DdsBytes(fmt::A8R8G8B8, 5, 3, std::vector<uint32_t>(15, 0xFF102030));
  const std::vector<uint8_t> rgb = DdsBytes(fmt::R8G8B8, 5, 3, std::vector<uint32_t>(15, 0xFF102030));
  // 5 x 3 in DXT1 is 2 x 1 blocks of 8 bytes, or 16 bytes. The 5 x 5 DXT5 below is 2 x 2 blocks of
  // 16 bytes.
  const std::vector<uint8_t> dxt1 = DdsBlockBytes(fmt::Dxt1, 5, 3, std::vector<uint8_t>(16, 0));
  const std::vector<uint8_t> dxt5 = DdsBlockBytes(fmt::Dxt5, 5, 5, std::vector<uint8_t>(64, 0));
  // The lambda takes the vector by value, so each case damages its own copy and the base files
  // stay intact for the other cases.
  auto cut = [](std::vector<uint8_t> b, size_t n) {
    b.resize(b.size() - n);
    return b;
  };
  auto patched = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    Put32(b, at, v);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"A8R8G8B8 one byte short", cut(argb, 1)},
      {"R8G8B8 one byte short", cut(rgb, 1)},
      {"DXT1 one byte short", cut(dxt1, 1)},
      {"DXT5 one block short", cut(dxt5, 16)},
      {"header only", cut(argb, argb.size() - 128)},
      {"header cut", cut(argb, argb.size() - 100)},
      {"magic only", {'D', 'D', 'S', ' '}},
      {"wrong header size", patched(argb, 4, 100)},
      {"width 0", patched(argb, 16, 0)},
      {"height beyond any texture", patched(argb, 12, 20000)},
      {"huge DXT1 over a few bytes", patched(patched(dxt1, 12, 16384), 16, 16384)},
      {"width overflowing the row size", patched(argb, 16, 0x40000001)},
      {"DXT2 (premultiplied)", patched(dxt1, 84, static_cast<uint32_t>(FourCC('D', 'X', 'T', '2')))},
      {"DX10 extension header", patched(dxt1, 84, static_cast<uint32_t>(FourCC('D', 'X', '1', '0')))},
      {"masks of no known format", patched(argb, 92, 0x000000FF)},
  };
  // For example, width 0x40000001 at four bytes a texel is 0x100000004 bytes a row. In 32 bits
  // that wraps to 4, so the check must catch the width before a short row lets the size test pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedImage image;
    EXPECT_EQ(result::InvalidData, DecodeImage(c.bytes.data(), c.bytes.size(), true, &image));
    // A refused file must leave the output empty and zero-sized, not partly filled.
    EXPECT_TRUE(image.bgra.empty());
    EXPECT_EQ(0, image.width);
  }
}

}  // namespace
}  // namespace port::gfx::test
