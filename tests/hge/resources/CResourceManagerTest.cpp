/*
 * Tests the resource cache. Textures are shared under a folded path, loaded once, and kept while a
 * handle or a pin holds them. The fixture's kernel counts loads, live and freed textures, and
 * references. Fonts are cached by exact name, with the kind chosen by the first request; the
 * built-in SystemFont is made from memory when the cache is built and is pinned. ReleaseTexture
 * drops only a pin and returns the references left, and Clear frees everything. The last test
 * copies handles on four threads while one handle holds the texture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "hge/CFormat_hgeFont.h"
#include "hge/hgeFont.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"
#include "resources/CResourceManager.h"
#include "tests/hge/resources/ResourceTestKernel.h"

namespace {

using Kestrum::CResourceManager;
using Kestrum::FontPtr;
using Kestrum::TexturePtr;

class CResourceManagerTest : public resource_test::ResourceTest {
 protected:
  // The chair file is written with capitals and the lamp in lower case, so tests can ask for them
  // in other spellings. main.fnt holds one glyph row, for 'A'.
  CResourceManagerTest() {
    WriteFile("Data/Tex/Chair.png", "");
    WriteFile("data/tex/lamp.png", "");
    WriteFile("data/font/main.fnt", "[HGEFONT]\nChar=\"A\",0,0,10,20,1,2\n");
    // The font names no glyph picture: its row goes to a log of the test's own.
    GameLog::Instance().SetFolder(app);
  }
};

TEST_F(CResourceManagerTest, SpellingsOfOnePathShareOneTexture) {
  CResourceManager cache;
  TexturePtr a = cache.GetTexture("Data/Tex/Chair.png");
  // Backslashes and capitals fold to the same key, so b gets a's texture instead of a second load.
  TexturePtr b = cache.GetTexture("data\\tex\\chair.PNG");
  ASSERT_NE(a.Get(), 0u);
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_EQ(kernel.Loads("Data/Tex/Chair.png"), 1) << "loaded once, by the first caller's spelling";
  EXPECT_EQ(kernel.loadedTextures.size(), 2u) << "the built-in font's sheet and the chair";
}

TEST_F(CResourceManagerTest, UnpinnedTextureGoesWithItsLastHandle) {
  CResourceManager cache;
  TextureHandle first;
  {
    TexturePtr a = cache.GetTexture("data/tex/lamp.png");
    first = a.Get();
    TexturePtr copy = a;
    TexturePtr assigned;
    assigned = copy;
    a.Release();
    a.Release();  // a second release of one handle changes nothing
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(kernel.live.count(first), 1u) << "two handles still hold it";
  }
  // Leaving the block drops copy and assigned, the last references, so the unpinned lamp is freed
  // and the next request loads it a second time.
  EXPECT_EQ(kernel.live.count(first), 0u);
  TexturePtr again = cache.GetTexture("data/tex/lamp.png");
  EXPECT_EQ(kernel.Loads("data/tex/lamp.png"), 2);
}

TEST_F(CResourceManagerTest, PinnedTextureStaysUntilItsPinIsDropped) {
  CResourceManager cache;
  // A pinned request keeps a reference for the cache even though its returned handle is dropped at
  // once.
  cache.GetTexture("data/tex/lamp.png", true);
  const TextureHandle lamp = cache.GetTexture("data/tex/lamp.png").Get();
  EXPECT_EQ(kernel.Loads("data/tex/lamp.png"), 1);
  EXPECT_EQ(kernel.live.count(lamp), 1u);
  // The name is folded as in GetTexture. Dropping the pin leaves 0 references, so the lamp is
  // freed and leaves the cache.
  EXPECT_EQ(cache.ReleaseTexture("DATA/TEX/LAMP.PNG"), 0);
  EXPECT_EQ(kernel.live.count(lamp), 0u);
  EXPECT_EQ(cache.ReleaseTexture("data/tex/lamp.png"), 0) << "no longer cached";

  {
    cache.GetTexture("data/tex/lamp.png", true);
    TexturePtr a = cache.GetTexture("data/tex/lamp.png");
    TexturePtr b = cache.GetTexture("data/tex/lamp.png");
    // The pin plus a and b make three references, and dropping the pin leaves 2.
    EXPECT_EQ(cache.ReleaseTexture("data/tex/lamp.png"), 2);
    EXPECT_EQ(cache.ReleaseTexture("data/tex/lamp.png"), 2) << "the pin is gone; the handles' references stay";
  }
  // Two lamps are freed: the first by its pin at 0, the second when a and b leave the block.
  EXPECT_TRUE(kernel.freedTextures.size() == 2u);
  EXPECT_EQ(cache.ReleaseTexture("never/loaded.png"), 0);
}

TEST_F(CResourceManagerTest, ReleaseNeverTakesAReferenceAHandleOwns) {
  CResourceManager cache;
  TexturePtr held = cache.GetTexture("data/tex/lamp.png");
  // A pinned request of a cached texture adds no pin ...
  cache.GetTexture("data/tex/lamp.png", true).Release();
  // ... so there is none to drop, and the held texture stays.
  EXPECT_EQ(cache.ReleaseTexture("data/tex/lamp.png"), 1);
  EXPECT_EQ(cache.ReleaseTexture("data/tex/lamp.png"), 1);
  EXPECT_EQ(kernel.live.count(held.Get()), 1u);
  held.Release();
  EXPECT_TRUE(kernel.freedTextures.size() == 1u);
}

TEST_F(CResourceManagerTest, FailedLoadIsCachedWhileHeld) {
  WriteFile("data/tex/broken.png", "not an image");
  kernel.damaged.insert("data/tex/broken.png");
  CResourceManager cache;
  {
    TexturePtr a = cache.GetTexture("data/tex/broken.png");
    // A damaged file loads as texture 0. The cache keeps that entry while handles hold it, so b
    // causes no second load and the memory size stays 0.
    EXPECT_EQ(a.Get(), 0u);
    TexturePtr b = cache.GetTexture("data/tex/broken.png");
    EXPECT_EQ(kernel.Loads("data/tex/broken.png"), 1);
    EXPECT_EQ(cache.GetTexturesMemorySize(), 0u);
  }
  // With both handles gone, the failed entry has left the cache, and this request tries the file
  // again.
  cache.GetTexture("data/tex/broken.png");
  EXPECT_EQ(kernel.Loads("data/tex/broken.png"), 2);
  EXPECT_TRUE(kernel.freedTextures.empty()) << "texture 0 is never freed";
}

TEST_F(CResourceManagerTest, CreatedTexturesStayOutOfTheCache) {
  CResourceManager cache;
  TexturePtr chair = cache.GetTexture("Data/Tex/Chair.png");
  const unsigned cached = cache.GetTexturesMemorySize();
  // The kernel loads the chair as 64 by 32 at 4 bytes a pixel, which gives 8192 bytes.
  EXPECT_EQ(cached, 64u * 32u * 4u);
  TextureHandle made;
  {
    // A created 16 by 8 texture is not counted in the memory size and is freed with its only
    // handle.
    TexturePtr created = cache.CreateTexture(16, 8);
    made = created.Get();
    ASSERT_NE(made, 0u);
    EXPECT_EQ(cache.GetTexturesMemorySize(), cached);
  }
  EXPECT_EQ(kernel.live.count(made), 0u);
  EXPECT_EQ(kernel.live.count(chair.Get()), 1u);
  // Only the chair handle still holds a reference, so 1 is left.
  EXPECT_EQ(cache.ReleaseTexture("Data/Tex/Chair.png"), 1);
}

TEST_F(CResourceManagerTest, FontsByExactNameAndNeverFreedByCount) {
  CResourceManager cache;
  EXPECT_TRUE(cache.GetFont("data/font/later.fnt").IsEmpty());
  WriteFile("data/font/later.fnt", "[HGEFONT]\n");
  EXPECT_FALSE(cache.GetFont("data/font/later.fnt").IsEmpty()) << "a missing font is looked for again";

  // With the third argument true the font is made as a CFormat_hgeFont, and a later request
  // without it gets that same object.
  hgeFont* formatted = cache.GetFont("data/font/main.fnt", false, true).Get();
  ASSERT_NE(formatted, nullptr);
  EXPECT_NE(dynamic_cast<CFormat_hgeFont*>(formatted), nullptr);
  EXPECT_EQ(cache.GetFont("data/font/main.fnt", false, false).Get(), formatted) << "the first request's kind";
  EXPECT_NE(formatted->GetSprite('A'), nullptr);

  // The font cache does not fold names, so the capitalised name loads main.fnt again as a
  // separate, plain font.
  hgeFont* other = cache.GetFont("DATA/FONT/MAIN.FNT").Get();
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, formatted) << "font names are not folded";
  EXPECT_EQ(dynamic_cast<CFormat_hgeFont*>(other), nullptr);
}

TEST_F(CResourceManagerTest, SystemFontIsBuiltInAndPinned) {
  const int memoryTextures = kernel.memoryTextures;
  CResourceManager cache;
  EXPECT_EQ(kernel.memoryTextures, memoryTextures + 1) << "the glyph sheet comes from memory";
  hgeFont* system;
  {
    FontPtr font = cache.GetFont("SystemFont");
    system = font.Get();
    ASSERT_NE(system, nullptr);
  }
  // The handle is gone but the pin keeps the SystemFont cached, so the same object comes back.
  EXPECT_EQ(cache.GetFont("SystemFont").Get(), system);
  // Every code from 0x20 to 0xFF has a glyph 32 high, and 'A' has pre and post widths of -1.
  for (int code = 0x20; code <= 0xFF; ++code) {
    hgeSprite* glyph = system->GetSprite(static_cast<unsigned char>(code));
    ASSERT_NE(glyph, nullptr) << code;
    EXPECT_FLOAT_EQ(glyph->GetHeight(), 32.0f);
  }
  EXPECT_FLOAT_EQ(system->GetPreWidth('A'), -1.0f);
  EXPECT_FLOAT_EQ(system->GetPostWidth('A'), -1.0f);
}

TEST_F(CResourceManagerTest, ClearFreesEverything) {
  {
    CResourceManager cache;
    cache.GetTexture("data/tex/lamp.png", true);
    cache.GetFont("data/font/main.fnt", true);
    // Clear drops pinned textures and fonts as well, SystemFont included, so no texture stays
    // live.
    cache.Clear();
    EXPECT_TRUE(cache.GetFont("SystemFont").IsEmpty()) << "cleared with the rest";
    EXPECT_TRUE(kernel.live.empty());
  }
  // Once the cache is destroyed, no kernel references remain.
  EXPECT_EQ(kernel.references, 0);
}

// Handles copied and dropped on several threads while one handle holds the
// texture throughout: it is loaded once and never freed while held.
TEST_F(CResourceManagerTest, HeldTextureSurvivesConcurrentHandles) {
  CResourceManager cache;
  TexturePtr held = cache.GetTexture("data/tex/lamp.png");
  std::atomic<bool> mismatch{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread makes 500 requests, alternating the two spellings, and copies and drops handles.
    // b goes at the end of each loop pass.
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        TexturePtr a = cache.GetTexture(i % 2 ? "data/tex/lamp.png" : "DATA\\TEX\\LAMP.PNG");
        TexturePtr b = a;
        if (b.Get() != held.Get()) mismatch = true;
        a.Release();
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_FALSE(mismatch);
  EXPECT_EQ(kernel.Loads("data/tex/lamp.png"), 1);
  // held keeps the count above zero throughout, so nothing is freed until it is released below.
  EXPECT_TRUE(kernel.freedTextures.empty());
  held.Release();
  EXPECT_EQ(kernel.freedTextures.size(), 1u);
}

}  // namespace
