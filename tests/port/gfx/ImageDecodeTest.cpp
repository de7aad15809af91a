// PNG, JPEG, BMP and TGA through stb_image; refusals; textures made from files;
// BMP files written for screenshots and wallpapers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <stb_image.h>

#include "DrawHarness.h"
#include "port/gfx/Image.h"
#include "port/gfx/fake/RecordingDevice.h"
#include "port/testing/Headless.h"
#include "port/testing/ImageFixtures.h"

namespace port::gfx::test {
namespace {

namespace fixtures = port::testing;

// Every channel of every texel steps at its own rate, so a swapped channel, a lost alpha or a
// wrong row order shows up.
std::vector<uint32_t> Distinct(int w, int h) {
  std::vector<uint32_t> texels;
  for (int i = 0; i < w * h; ++i) {
    const uint32_t n = static_cast<uint32_t>(i);
    texels.push_back((255 - n * 9) << 24 | (n * 17 % 256) << 16 | (200 - n * 5) << 8 | (n * 31 % 256));
  }
  return texels;
}

Pixels AsPixels(const DecodedImage& image) {
  Pixels p;
  p.width = image.width;
  p.height = image.height;
  p.bgra = image.bgra;
  return p;
}

// Where a JPEG's first segment of the kind starts (its 0xFF).
size_t MarkerAt(const std::vector<uint8_t>& jpeg, uint8_t marker) {
  // Starts at 2 to skip the start-of-image marker. If no such marker exists, it records a failure
  // and returns 0.
  for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  }
  ADD_FAILURE() << "no marker " << int(marker);
  return 0;
}

TEST(ImageDecode, LosslessFilesGiveTheirExactTexelsAtOddSizes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> (*write)(int, int, const std::vector<uint32_t>&);
    bool keepsAlpha;
  } cases[] = {
      {"PNG", fixtures::PngBytes, true},
      {"BMP", fixtures::BmpBytes, true},
      {"TGA", fixtures::TgaBytes, true},
  };
  const std::pair<int, int> sizes[] = {{5, 3}, {1, 1}, {7, 2}, {3, 11}};
  for (const Case& c : cases) {
    for (auto [w, h] : sizes) {
      SCOPED_TRACE(::testing::Message() << c.what << " " << w << "x" << h);
      const std::vector<uint32_t> source = Distinct(w, h);
      const std::vector<uint8_t> file = c.write(w, h, source);
      // Both values of own must give the same texels for these formats.
      for (bool own : {true, false}) {
        DecodedImage image;
        ASSERT_EQ(result::Ok, DecodeImage(file.data(), file.size(), own, &image));
        EXPECT_EQ(w, image.width);
        EXPECT_EQ(h, image.height);
        EXPECT_EQ(w, image.srcWidth);
        EXPECT_EQ(h, image.srcHeight);
        EXPECT_EQ(fmt::A8R8G8B8, image.format);
        const Pixels p = AsPixels(image);
        for (int i = 0; i < w * h; ++i) {
          const uint32_t expected = c.keepsAlpha ? source[i] : (source[i] | 0xFF000000u);
          // Texel i sits at column i % w, row i / w; for 3 x 11, texel 7 is at (1, 2).
          ASSERT_EQ(expected, p.At(i % w, i / w)) << "texel " << i;
        }
      }
    }
  }
}

TEST(ImageDecode, JpegKeepsSizeAndRowOrder) {
  // Flat halves: the top red, the bottom blue (JPEG colours within a tolerance).
  const int w = 9, h = 7;
  std::vector<uint32_t> source;
  for (int y = 0; y < h; ++y) {
    // Rows 0 to 2 are red and rows 3 to 6 blue, so checking rows 0 and 6 catches a picture decoded
    // upside down.
    for (int x = 0; x < w; ++x) source.push_back(y < 3 ? 0xFFE02020 : 0xFF2020E0);
  }
  const std::vector<uint8_t> file = fixtures::JpegBytes(w, h, source, 100);
  DecodedImage image;
  ASSERT_EQ(result::Ok, DecodeImage(file.data(), file.size(), true, &image));
  EXPECT_EQ(w, image.width);
  EXPECT_EQ(h, image.height);
  EXPECT_EQ(fmt::A8R8G8B8, image.format);
  const Pixels p = AsPixels(image);
  // A tolerance of 24 per channel absorbs JPEG's lossy coding.
  EXPECT_TRUE(Near(0xFFE02020, p.At(4, 0), 24)) << std::hex << p.At(4, 0);
  EXPECT_TRUE(Near(0xFF2020E0, p.At(4, 6), 24)) << std::hex << p.At(4, 6);
}

TEST(ImageDecode, WhatIsNoImageOfOursIsRefused) {
  std::vector<uint8_t> png = fixtures::PngBytes(5, 3, Distinct(5, 3));
  // Keeps half the bytes, so the header survives and the image data does not.
  std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + png.size() / 2);
  std::vector<uint8_t> hugePng = png;  // IHDR width and height at 16 and 20, big-endian
  for (size_t at : {16u, 20u}) {
    hugePng[at] = 0x00;
    hugePng[at + 1] = 0x01;
    hugePng[at + 2] = 0x86;
    hugePng[at + 3] = 0xA0;  // 100000
  }
  const std::vector<uint8_t> jpeg = fixtures::JpegBytes(4, 4, Distinct(4, 4));
  std::vector<uint8_t> cmyk = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x14, 0x08, 0x00, 0x04, 0x00, 0x04, 0x04,
                               1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0, 4, 0x11, 0};
  // The rest of a real JPEG, after its own first two bytes, follows the hand-built frame header.
  cmyk.insert(cmyk.end(), jpeg.begin() + 2, jpeg.end());
  // Headers claiming far more texels than the bytes behind them can hold.
  std::vector<uint8_t> bigBmp = fixtures::BmpBytes(8, 8, Distinct(8, 8));
  // BMP width and height are little-endian at offsets 18 and 22: 0x0FA0 = 4000.
  bigBmp[18] = bigBmp[22] = 0xA0;
  bigBmp[19] = bigBmp[23] = 0x0F;  // 4000 x 4000
  std::vector<uint8_t> bigTga = fixtures::TgaBytes(8, 8, Distinct(8, 8));
  // TGA width and height are little-endian at offsets 12 and 14: 0x1770 = 6000.
  bigTga[12] = bigTga[14] = 0x70;
  bigTga[13] = bigTga[15] = 0x17;  // 6000 x 6000
  std::vector<uint8_t> bigJpeg = jpeg;
  for (size_t i = 2; i + 9 < bigJpeg.size(); ++i) {
    if (bigJpeg[i] == 0xFF && bigJpeg[i + 1] == 0xC0) {  // frame header: height and width
      // Height and width are big-endian at i+5 and i+7: 0x3FFF = 16383.
      bigJpeg[i + 5] = bigJpeg[i + 7] = 0x3F;
      bigJpeg[i + 6] = bigJpeg[i + 8] = 0xFF;  // 16383 x 16383
      break;
    }
  }
  // Padding between the segments before the frame, which the decoder steps
  // over: the file stays good. Then a scan naming a Huffman table that no
  // segment defined (AC table 2 is defined in place of 0), which the
  // decoder would read without ever having set it up.
  std::vector<uint8_t> padded = jpeg;
  padded.insert(padded.begin() + static_cast<long>(MarkerAt(padded, 0xDB)), {0x00, 0x17, 0x00});
  std::vector<uint8_t> undefinedTable = padded;
  const size_t huffman = MarkerAt(undefinedTable, 0xC4);
  size_t firstValues = 0;
  // Sums the 16 code-length counts of the first table, which is how many symbol values follow
  // them.
  for (size_t k = 1; k <= 16; ++k) firstValues += undefinedTable[huffman + 4 + k];
  // Skipping the first table's class/id byte, its 16 counts and its values lands on the next
  // table's class/id byte in the same segment.
  uint8_t& secondTable = undefinedTable[huffman + 4 + 17 + firstValues];
  // Stops here if the second table is not where expected, so the edit below cannot hit a wrong
  // byte.
  ASSERT_EQ(secondTable, 0x10);
  secondTable = 0x12;
  DecodedImage good;
  EXPECT_EQ(result::Ok, DecodeImage(padded.data(), padded.size(), false, &good));
  EXPECT_EQ(good.width, 4);
  // Refused before the decoder sees it, as what the decoder does with it
  // depends on what its memory held: its last complaint stays the one of a
  // file that is no picture.
  const uint8_t noPicture[] = {'n', 'o', 'n', 'e'};
  int w = 0, h = 0, channels = 0;
  EXPECT_EQ(stbi_load_from_memory(noPicture, sizeof noPicture, &w, &h, &channels, 4), nullptr);
  // Copied into a string so the later check compares text, not pointers.
  const std::string lastComplaint = stbi_failure_reason();
  DecodedImage damaged;
  EXPECT_EQ(result::InvalidData, DecodeImage(undefinedTable.data(), undefinedTable.size(), false, &damaged));
  EXPECT_EQ(stbi_failure_reason(), lastComplaint);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"JPEG whose scan names an undefined Huffman table, behind padding", undefinedTable},
      {"BMP cut far short of its size", bigBmp},
      {"TGA cut far short of its size", bigTga},
      {"JPEG cut far short of its size", bigJpeg},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"one byte", {0x89}},
      {"half a PNG", truncatedPng},
      {"PNG claiming 100000 x 100000", hugePng},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, ';'}},
      {"PPM", {'P', '6', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', 1, 2, 3}},
      {"JPEG whose frame has four components", cmyk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedImage image;
    EXPECT_EQ(result::InvalidData, DecodeImage(c.bytes.data(), c.bytes.size(), false, &image));
    // A refusal leaves no texels behind.
    EXPECT_TRUE(image.bgra.empty());
  }
  DecodedImage image;
  // A null pointer with size 0 is refused rather than decoded.
  EXPECT_EQ(result::InvalidData, DecodeImage(nullptr, 0, false, &image));
}

TEST(ImageDecode, TexturesFromFilesKeepTheirTagAndLockability) {
  PresentParams params;
  params.bbWidth = params.bbHeight = 8;
  fake::RecordingDevice device(params);
  const std::vector<uint8_t> png = fixtures::PngBytes(5, 3, Distinct(5, 3));
  const std::vector<uint8_t> dxt = fixtures::DdsBlockBytes(fmt::Dxt1, 5, 3, std::vector<uint8_t>(16, 0xAA));
  // With own set, the DXT1 file keeps its block format and refuses locks; without it, the file
  // arrives as lockable A8R8G8B8.
  struct Case {
    const char* what;
    const std::vector<uint8_t>* file;
    bool own;
    int32_t format;
    bool lockable;
  } cases[] = {
      {"PNG", &png, false, fmt::A8R8G8B8, true},
      {"DXT1 in its own format", &dxt, true, fmt::Dxt1, false},
      {"DXT1 as A8R8G8B8", &dxt, false, fmt::A8R8G8B8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texture* texture = nullptr;
    DecodedImage info;
    ASSERT_EQ(result::Ok, CreateTextureFromFileInMemory(device, c.file->data(), c.file->size(), c.own, &texture,
                                                        &info));
    // srcWidth and srcHeight report the file's own size, 5 x 3.
    EXPECT_EQ(5, info.srcWidth);
    EXPECT_EQ(3, info.srcHeight);
    SurfaceDesc desc;
    ASSERT_EQ(result::Ok, device.GetLevelDesc(texture, &desc));
    EXPECT_EQ(c.format, desc.format);
    EXPECT_EQ(5, desc.width);
    EXPECT_EQ(3, desc.height);
    LockedRect locked;
    EXPECT_EQ(c.lockable ? result::Ok : result::InvalidCall, device.LockRect(texture, nullptr, lock::ReadOnly, &locked));
    // The decoded texels stay readable whatever the lock rules (wallpapers).
    Pixels pixels;
    ASSERT_EQ(result::Ok, device.ReadTexture(texture, &pixels));
    DecodedImage decoded;
    ASSERT_EQ(result::Ok, DecodeImage(c.file->data(), c.file->size(), c.own, &decoded));
    // The texture's contents must match a fresh decode of the same file with the same own flag.
    // For DXT1 kept in its own format, the comparison is against what DecodeImage returns with own
    // set.
    EXPECT_EQ(decoded.bgra, pixels.bgra);
  }
  Texture* texture = nullptr;
  const uint8_t junk[] = {1, 2, 3};
  EXPECT_EQ(result::InvalidData, CreateTextureFromFileInMemory(device, junk, sizeof junk, true, &texture));
  // A refused file leaves the out pointer at nullptr.
  EXPECT_EQ(nullptr, texture);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file; a file that cannot be opened yields an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(BmpWriter, WritesRowsBottomUpThatReadBackExactly) {
  const std::string folder = port::testing::MakeTempFolder("bmp");
  const std::vector<uint32_t> source = Distinct(5, 3);
  // The rectangle (0, 0, 5, 3) of a 6-wide picture, as a wallpaper saves its source size.
  std::vector<uint32_t> wider;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) wider.push_back(x < 5 ? source[y * 5 + x] : 0xFFFFFFFF);
  }
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    const std::string path = folder + "shot" + std::to_string(bits) + ".bmp";
    // The row pitch is 6 * 4 = 24 bytes, and only the first five texels of each row are written.
    ASSERT_TRUE(WriteBmp(path, reinterpret_cast<const uint8_t*>(wider.data()), 5, 3, 6 * 4, bits));
    const std::vector<uint8_t> file = ReadFile(path);
    // The file is 54 header bytes plus three padded rows. 24-bit rows of 15 bytes pad to 16,
    // giving 102 bytes in all; 32-bit rows are 20 bytes, giving 114.
    EXPECT_EQ(54u + (bits == 24 ? 16u : 20u) * 3u, file.size()) << "rows padded to four bytes";
    DecodedImage image;
    ASSERT_EQ(result::Ok, DecodeImage(file.data(), file.size(), false, &image));
    const Pixels p = AsPixels(image);
    ASSERT_EQ(5, p.width);
    for (int i = 0; i < 15; ++i) {
      // A 24-bit file carries no alpha, so its texels read back with alpha 0xFF.
      EXPECT_EQ(bits == 24 ? (source[i] | 0xFF000000u) : source[i], p.At(i % 5, i / 5)) << "texel " << i;
    }
  }
  // Writing into a folder that does not exist fails.
  EXPECT_FALSE(WriteBmp(folder + "missing/shot.bmp", reinterpret_cast<const uint8_t*>(source.data()), 5, 3, 20, 24));
  // A depth of 16 bits per pixel is refused.
  EXPECT_FALSE(WriteBmp(folder + "shot16.bmp", reinterpret_cast<const uint8_t*>(source.data()), 5, 3, 20, 16));
}

}  // namespace
}  // namespace port::gfx::test
