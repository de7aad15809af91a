#pragma once
// Movie and video entity tests: the entity seam of EntityTest with a kernel
// whose textures are CPU memory the test reads back (real widths rounded up
// to a power of two when asked, as padding hardware does), a frame rate the
// test sets, Ogg/Theora clips written into a temporary folder, and the video
// stand-in decoding inside its calls.
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "port/testing/TheoraFixtures.h"
#include "port/video/Colour.h"
#include "port/video/VideoManager.h"
#include "tests/framework/entities/EntityTestSupport.h"
#include "tests/hge/draw/RecordingHGE.h"

namespace video_test {

class TextureHGE : public drawtest::RecordingHGE {
 public:
  struct Texture {
    int width, height;  // requested
    int realWidth, realHeight;
    std::vector<uint32_t> texels;
    int locks = 0;
  };

  TextureHandle CreateTexture(int width, int height) override {
    if (failCreate || width <= 0 || height <= 0) return 0;
    Texture t{width, height, powerOfTwo ? Pow2(width) : width, powerOfTwo ? Pow2(height) : height, {}, 0};
    // Fresh textures hold garbage, as video memory does.
    t.texels.assign(static_cast<size_t>(t.realWidth) * t.realHeight, 0xDEADBEEF);
    const TextureHandle handle = ++lastHandle;
    created[handle] = std::move(t);
    return handle;
  }
  void FreeTexture(TextureHandle texture) override {
    created.erase(texture);
    freedTextures.push_back(texture);
  }
  int GetTextureWidth(TextureHandle texture, bool sourceSize) override {
    auto it = created.find(texture);
    if (it == created.end()) return 0;
    return sourceSize ? it->second.width : it->second.realWidth;
  }
  int GetTextureHeight(TextureHandle texture, bool sourceSize) override {
    auto it = created.find(texture);
    if (it == created.end()) return 0;
    return sourceSize ? it->second.height : it->second.realHeight;
  }
  // Pictures are textures the test made and named.
  TextureHandle LoadTexture(const char* name, uint32_t size, bool) override {
    auto it = size ? pictures.end() : pictures.find(name);
    return it == pictures.end() ? 0 : it->second;
  }
  uint32_t* LockTexture(TextureHandle texture, bool, int, int, int, int) override {
    auto it = created.find(texture);
    if (it == created.end() || failLock) return nullptr;
    ++it->second.locks;
    return it->second.texels.data();
  }
  void UnlockTexture(TextureHandle) override {}
  float GetFps() override { return fps; }

  uint32_t Texel(TextureHandle texture, int x, int y) const {
    const Texture& t = created.at(texture);
    return t.texels.at(static_cast<size_t>(y) * t.realWidth + x);
  }

  static int Pow2(int n) {
    int p = 1;
    while (p < n) p <<= 1;
    return p;
  }

  std::map<TextureHandle, Texture> created;
  std::map<std::string, TextureHandle> pictures;
  TextureHandle lastHandle = 0x5000;
  bool powerOfTwo = false;
  bool failCreate = false;
  bool failLock = false;
  float fps = 60.0f;
};

// Each channel within the codec's loss.
inline ::testing::AssertionResult Near(uint32_t expected, uint32_t actual, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int e = static_cast<int>(expected >> shift & 0xFF);
    const int a = static_cast<int>(actual >> shift & 0xFF);
    if (std::abs(e - a) > tolerance) {
      std::ostringstream text;
      text << std::hex << "expected 0x" << expected << ", got 0x" << actual;
      return ::testing::AssertionFailure() << text.str();
    }
  }
  return ::testing::AssertionSuccess();
}

// Frame n of the clips below is flat with luma 20 + 10n: the picture tells
// which frame it is.
inline port::testing::Yuv LumaOfFrame(int n) { return {static_cast<uint8_t>(20 + 10 * n), 128, 128}; }
inline uint32_t ColourOfFrame(int n) {
  const port::testing::Yuv c = LumaOfFrame(n);
  return port::video::YCbCrToBgrx(c.y, c.cb, c.cr);
}

class VideoEntityTestBase : public entity_test::EntityTest {
 protected:
  void SetUp() override {
    entity_test::EntityTest::SetUp();
    savedWorkers_ = port::video::Settings::workers;
    port::video::Settings::workers = 0;
  }
  void TearDown() override {
    // The entities go before the kernel they hold.
    engine.DeleteManager();
    port::video::Shutdown();
    port::video::Settings::workers = savedWorkers_;
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    port::testing::WriteBytes(mFolder + name, bytes);
    return mFolder + name;
  }
  // A clip of `frames` flat frames at 10 per second.
  std::string FlatClip(const std::string& name, int frames, int width = 64, int height = 48) {
    port::testing::TheoraClipSpec spec;
    spec.frames = frames;
    spec.width = width;
    spec.height = height;
    spec.pixel = [](int n, int, int) { return LumaOfFrame(n); };
    return Write(name, port::testing::TheoraClipBytes(spec));
  }

  TextureHGE hge;

 private:
  int savedWorkers_ = port::video::Settings::kUnset;
};

}  // namespace video_test
