// Textures through the kernel: loading files and bytes of every kind the
// game ships (odd sizes), their recorded source sizes, damaged and missing
// files, locking, and freeing.
#include <fstream>
#include <iterator>

#include "GraphicsFixture.h"
#include "platform/GameLog.h"
#include "port/testing/ImageFixtures.h"

namespace graphics_test {
namespace {

namespace gfx = port::gfx;
namespace fixtures = port::testing;

// Texels 0xAARRGGBB of a width x height image, all different.
std::vector<uint32_t> Texels(int width, int height, bool opaque) {
  // Per texel i: alpha 0x40 + 8i unless opaque, red 20i, green 200 - 9i, blue 0x33. For example,
  // translucent i = 2 gives 0x50, 0x28, 0xB6, 0x33, that is 0x5028B633.
  std::vector<uint32_t> texels;
  for (int i = 0; i < width * height; ++i) {
    const uint32_t alpha = opaque ? 0xFF : static_cast<uint32_t>(0x40 + i * 8);
    texels.push_back(alpha << 24 | static_cast<uint32_t>(i * 20) << 16 | static_cast<uint32_t>(200 - i * 9) << 8 | 0x33);
  }
  return texels;
}

// Unlike TextureLoadTest, SetUp leaves the game log folder alone; only the texel-limit test sets
// it.
class TextureTest : public GraphicsTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText(); }

  // Writes straight under the test folder, creating no subfolders, so names here have none.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Copies width x height texels through a read-only lock. It gives an empty vector when the lock
  // is refused, as for compressed textures.
  std::vector<uint32_t> ReadTexels(TextureHandle texture) {
    const int count = kernel->GetTextureWidth(texture) * kernel->GetTextureHeight(texture);
    const uint32_t* texels = kernel->LockTexture(texture, true);
    if (!texels) return {};
    std::vector<uint32_t> out(texels, texels + count);
    kernel->UnlockTexture(texture);
    return out;
  }
};

// Each file is loaded twice, by name and from its bytes in memory, and both textures must pass the
// same checks.
TEST_F(TextureTest, LoadsEveryKindAtOddSizesWithItsSourceSize) {
  const auto translucent35 = Texels(3, 5, false), opaque71 = Texels(7, 1, true);
  const auto translucent17 = Texels(1, 7, false), translucent33 = Texels(3, 3, false);
  // byteSize counts 4 bytes per texel for the uncompressed kinds: 3x5 gives 60, 7x1 gives 28 and
  // 3x3 gives 36. For the 4x4 DXT1 b.dds it is one 8-byte block.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int width, height;
    std::vector<uint32_t> texels;  // as written; empty: near grey (JPEG)
    bool lockable;                 // compressed textures are not
    int byteSize;                  // of the top level
  } cases[] = {
      {"a.png", fixtures::PngBytes(3, 5, translucent35), 3, 5, translucent35, true, 60},
      {"a.jpg", fixtures::JpegBytes(5, 3, std::vector<uint32_t>(15, 0xFF808080), 100), 5, 3, {}, true, 60},
      {"a.bmp", fixtures::BmpBytes(7, 1, opaque71), 7, 1, opaque71, true, 28},
      {"a.tga", fixtures::TgaBytes(1, 7, translucent17), 1, 7, translucent17, true, 28},
      {"a.dds", fixtures::DdsBytes(gfx::fmt::A8R8G8B8, 3, 3, translucent33), 3, 3, translucent33, true, 36},
      {"b.dds", fixtures::DdsBlockBytes(gfx::fmt::Dxt1, 4, 4, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0}), 4, 4, {}, false,
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, c.bytes);
    // From the file, and from the bytes themselves.
    const TextureHandle fromFile = kernel->LoadTexture(c.name);
    const TextureHandle fromBytes = kernel->LoadTexture(reinterpret_cast<const char*>(c.bytes.data()),
                                                        static_cast<uint32_t>(c.bytes.size()));
    for (TextureHandle texture : {fromFile, fromBytes}) {
      ASSERT_NE(texture, 0u) << kernel->GetErrorText();
      // With true, the width and height are the source's, recorded at load. Without it, the
      // texture's own width is read, which the test expects to match for these odd sizes.
      EXPECT_EQ(kernel->GetTextureWidth(texture, true), c.width);
      EXPECT_EQ(kernel->GetTextureHeight(texture, true), c.height);
      EXPECT_EQ(kernel->GetTextureWidth(texture), c.width);
      // With true, the size is the source's texel count; without it, the top level's byte count.
      EXPECT_EQ(kernel->GetTextureSize(texture, true), c.width * c.height);
      EXPECT_EQ(kernel->GetTextureSize(texture), c.byteSize);
      // The error text is taken before locking, so a refused lock can be shown to leave it
      // unchanged.
      const std::string error = kernel->GetErrorText();
      const std::vector<uint32_t> texels = ReadTexels(texture);
      if (!c.lockable) {
        EXPECT_TRUE(texels.empty());
        EXPECT_EQ(kernel->GetErrorText(), error);  // refused without a message
      } else if (!c.texels.empty()) {
        EXPECT_EQ(texels, c.texels);
      } else {
        // A 5x3 JPEG has 15 texels. Since JPEG is lossy, each must lie within 2 of the grey
        // written, alpha included.
        ASSERT_EQ(texels.size(), 15u);
        for (uint32_t texel : texels) {
          EXPECT_TRUE(PixelIs(gfx::Pixels{1, 1, {static_cast<uint8_t>(texel), static_cast<uint8_t>(texel >> 8),
                                                 static_cast<uint8_t>(texel >> 16), static_cast<uint8_t>(texel >> 24)}},
                              0, 0, 0xFF808080, 2));
        }
      }
    }
  }
}

TEST_F(TextureTest, DamagedOrMissingFilesGiveNoTexture) {
  const std::vector<uint8_t> png = fixtures::PngBytes(4, 4, Texels(4, 4, true));
  std::vector<uint8_t> dds = fixtures::DdsBytes(gfx::fmt::A8R8G8B8, 64, 64, Texels(64, 64, true));
  // Cut to 200 bytes, the DDS keeps a header describing 64x64 texels that the file no longer
  // holds.
  dds.resize(200);  // the header promises far more
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"garbage.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
      {"cut.png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"cut.dds", dds},
      {"empty.png", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, c.bytes);
    EXPECT_EQ(kernel->LoadTexture(c.name), 0u);
    // Every damaged file gives the same message, ending with its file name; the numbers are
    // compared as they stand.
    EXPECT_EQ(std::string(kernel->GetErrorText()),
              std::string("Can't create texture, HRESULT1 = -2005529767, HRESULT2 = -2005529767\nFileName: ") +
                  c.name);
  }
  // A missing file and a null name also give 0; no message is checked for them.
  EXPECT_EQ(kernel->LoadTexture("missing.png"), 0u);
  EXPECT_EQ(kernel->LoadTexture(nullptr), 0u);
}

// A good picture larger than a texture may be is refused; the game log says
// its size and the limit, so that whoever made it knows what to change.
TEST_F(TextureTest, APictureOverTheTexelLimitIsRefusedWithItsSize) {
  // The refusals go to the game log, which is read back from Log.html below.
  GameLog::Instance().SetFolder(folder);
  // 16385 is one over the per-side limit in width and wide.dds is over it in height, while
  // fits.png sits exactly at the limit and must load.
  Write("wide.png", fixtures::PngBytes(16385, 1, Texels(16385, 1, true)));
  Write("wide.dds", fixtures::DdsBytes(gfx::fmt::A8R8G8B8, 1, 16400, Texels(1, 16400, true)));
  Write("fits.png", fixtures::PngBytes(16384, 1, Texels(16384, 1, true)));
  EXPECT_EQ(kernel->LoadTexture("wide.png"), 0u);
  EXPECT_EQ(kernel->LoadTexture("wide.dds"), 0u);
  const TextureHandle fits = kernel->LoadTexture("fits.png");
  EXPECT_NE(fits, 0u);
  kernel->FreeTexture(fits);
  std::ifstream in(folder + "Log.html", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* row : {"The picture \"wide.png\" is 16385 x 1 texels: a texture may have at most 16384 a side and "
                          "67108864 in all; it is not loaded",
                          "The picture \"wide.dds\" is 1 x 16400 texels: a texture may have at most 16384 a side and "
                          "67108864 in all; it is not loaded"}) {
    EXPECT_NE(log.find(row), std::string::npos) << row;
  }
  // A picture that loads leaves no row naming it.
  EXPECT_EQ(log.find("fits.png"), std::string::npos);
}

TEST_F(TextureTest, LockWritesAndReadsTexelsWithThePitchOfTheTexture) {
  const TextureHandle texture = MakeTexture(4, 3, Texels(4, 3, true));
  // A write lock of the rectangle (1, 1)-(3, 3): rows step by the texture's width.
  uint32_t* area = kernel->LockTexture(texture, false, 1, 1, 2, 2);
  ASSERT_NE(area, nullptr);
  area[0] = area[1] = area[4] = area[5] = 0xFFABCDEF;
  kernel->UnlockTexture(texture);
  std::vector<uint32_t> expected = Texels(4, 3, true);
  // In the whole 4x3 image, (1,1), (2,1), (1,2) and (2,2) are indices 5, 6, 9 and 10 (y * 4 + x).
  expected[5] = expected[6] = expected[9] = expected[10] = 0xFFABCDEF;
  EXPECT_EQ(ReadTexels(texture), expected);

  struct Case {
    int x, y, w, h;
  } outside[] = {{3, 0, 2, 1}, {0, 2, 1, 2}, {-1, 0, 1, 1}, {2, 2, 0x7FFFFFFF, 1}};
  for (const Case& c : outside) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(kernel->LockTexture(texture, true, c.x, c.y, c.w, c.h), nullptr);
    EXPECT_STREQ(kernel->GetErrorText(), "Can't lock texture");
  }

  EXPECT_EQ(kernel->GetTextureWidth(texture, true), 0);  // made, not loaded: not listed
  // 4 x 3 texels of 4 bytes each give 48.
  EXPECT_EQ(kernel->GetTextureSize(texture), 48);
  kernel->FreeTexture(texture);
  // After freeing, the handle reads as width 0 and cannot be locked.
  EXPECT_EQ(kernel->GetTextureWidth(texture), 0);
  EXPECT_EQ(kernel->LockTexture(texture), nullptr);
}

TEST_F(TextureTest, RenderTargetsOwnTheirTexture) {
  const RenderTargetHandle target = kernel->CreateRenderTarget(6, 5, true);
  ASSERT_NE(target, 0u);
  const TextureHandle texture = kernel->GetRenderTargetTexture(target);
  EXPECT_EQ(kernel->GetTextureWidth(texture), 6);
  EXPECT_EQ(kernel->GetTextureHeight(texture), 5);
  EXPECT_EQ(kernel->LockTexture(texture), nullptr);  // the default pool does not lock
  kernel->FreeTexture(texture);  // refused: the target frees it
  // The refusal is a row in the application log, and the texture lives on with its width of 6.
  EXPECT_NE(AppLog().find("FreeTexture: texture"), std::string::npos);
  EXPECT_EQ(kernel->GetTextureWidth(texture), 6);
  kernel->FreeRenderTarget(target);
  // Freeing the target frees its texture too.
  EXPECT_EQ(kernel->GetTextureWidth(texture), 0);

  // With creation failing on the recording device, render targets and plain textures each report
  // their own error text.
  recorded().FailCreates(true);
  EXPECT_EQ(kernel->CreateRenderTarget(6, 5), 0u);
  EXPECT_STREQ(kernel->GetErrorText(), "Can't create render target texture");
  EXPECT_EQ(kernel->CreateTexture(2, 2), 0u);
  EXPECT_STREQ(kernel->GetErrorText(), "Can't create texture");
}

}  // namespace
}  // namespace graphics_test
