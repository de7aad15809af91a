// The game's data folder read by the engine's own readers: the resource
// script, the string table, every font, the particle record, the hall's atlas,
// every picture, sound and the film named by the content, and every script
// compiles. The folder is the one in the source tree, which the executable
// runs on.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hge/hgeAnimation.h"
#include "hge/hgeFont.h"
#include "hge/hgeParticleSystem.h"
#include "hge/hgeSprite.h"
#include "port/audio/SndfileSource.h"
#include "port/gfx/Image.h"
#include "port/os/Paths.h"
#include "port/testing/LogCapture.h"
#include "port/video/DataSource.h"
#include "port/video/OggTheoraClip.h"
#include "resources/CAnimationRegistry.h"
#include "resources/ResourceScriptManager.h"
#include "resources/SystemFontData.h"
#include "resources/hgeStringTable.h"
#include "tests/hge/resources/ResourceTestKernel.h"

namespace {

namespace fs = std::filesystem;

const std::string kRoot = fs::weakly_canonical(fs::path(TEST_SOURCE_DIR) / "..").string() + "/";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> FilesUnder(const std::string& folder, const std::string& extension) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot + folder))
    if (entry.is_regular_file() && entry.path().extension() == extension) out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Relative(const fs::path& path) { return fs::relative(path, kRoot).generic_string(); }

// Every match of the pattern's first group in the scripts and the resource script.
std::set<std::string> Mentioned(const std::string& pattern) {
  std::vector<fs::path> files = FilesUnder("data/Scripts", ".lua");
  files.push_back(kRoot + "data/Resource/main.res");
  std::set<std::string> found;
  const std::regex re(pattern);
  for (const fs::path& file : files) {
    const std::string text = ReadFile(file);
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) found.insert((*it)[1]);
  }
  return found;
}

// The exact spelling exists: the content never leans on the resolver's
// letter-case fallback.
bool ExistsExactly(const std::string& relative) { return fs::is_regular_file(kRoot + relative); }

class SampleData : public resource_test::ResourceTest {
 protected:
  SampleData() {
    port::os::paths::SetApplicationFolder(kRoot);
    port::os::paths::ForgetListings();
  }
};

TEST_F(SampleData, ResourceScriptBuildsEveryResourceWithoutAComplaint) {
  ResourceScriptManager rm("data\\Resource\\main.res");
  const char* animations[] = {"CursorDefault",     "CursorActive",     "CursorGlass",         "CursorDoorLeft",
                              "CursorDoorRight",   "CursorDoorShut",   "CursorDoorUp",     "CursorDoorDown",      "CursorDoorRightUp",
                              "CursorDoorLeftUp",  "CursorDoorRightDown", "CursorDoorLeftDown", "CursorEmpty",
                              "CursorKey",         "UiSelect"};
  for (const char* name : animations) EXPECT_NE(rm.GetAnimation(name), nullptr) << name;
  const char* sprites[] = {"ButtonUp", "ButtonOver", "ButtonDown", "SmallUp",        "SmallOver",
                           "SmallDown", "HintUp",    "HintOver",   "HintDown",       "ParticleSparkle"};
  for (const char* name : sprites) EXPECT_NE(rm.GetSprite(name), nullptr) << name;
  EXPECT_NE(rm.GetParticleSystem("Sparkle"), nullptr);
  EXPECT_TRUE(rm.LoadGroup());

  // Derived cursors keep their base's frame and take their own picture.
  float x, y, w, h;
  rm.GetAnimation("CursorDoorRightUp")->GetTextureRect(&x, &y, &w, &h);
  EXPECT_FLOAT_EQ(w, 32.0f);
  EXPECT_EQ(rm.GetSprite("ParticleSparkle")->GetBlendMode(), 0) << "sparkles add light";

  EXPECT_TRUE(kernel.log.empty()) << kernel.log.front();
  for (const std::string& texture : kernel.loadedTextures) EXPECT_TRUE(ExistsExactly(texture)) << texture;
}

TEST_F(SampleData, StringTableIsCompleteAndHoldsEveryKeyTheScriptsUse) {
  hgeStringTable table("data\\text\\strings.txt");
  EXPECT_NE(table.GetString("END_OF_STRINGS"), nullptr) << "a complete table ends with END_OF_STRINGS";

  std::set<std::string> keys = Mentioned("\"([A-Z][A-Z0-9]*_[A-Z0-9_]+)\"");
  // Read by the engine itself: the window title and the credits' headings.
  for (const char* key : {"TITLE_SE", "TITLE_CE", "CREDITS_PRODUCERS", "CREDITS_GAME_DESIGN",
                          "CREDITS_HEAD_OF_PROGRAMMING", "CREDITS_PROGRAMMING", "CREDITS_ART_DIRECTOR",
                          "CREDITS_LEAD_ARTIST", "CREDITS_ARTISTS", "CREDITS_HEAD_OF_3D_AND_ANIMATIONS",
                          "CREDITS_3D_AND_ANIMATIONS", "CREDITS_QUALITY_ASSURANCE", "CREDITS_MUSIC_SOUND",
                          "CREDITS_SOUND_DESIGNER"})
    keys.insert(key);
  EXPECT_GT(keys.size(), 40u);
  for (const std::string& key : keys) EXPECT_NE(table.GetString(key.c_str()), nullptr) << key;
  EXPECT_STREQ(table.GetString("PROFILES_ADD"), "Add");
  EXPECT_NE(std::string(table.GetString("FORCING_WINDOW")).find('\n'), std::string::npos) << "\\n is a line break";
  EXPECT_TRUE(kernel.log.empty()) << kernel.log.front();
}

TEST_F(SampleData, EveryFontHasItsSheetAndTheWholeCodePage) {
  const std::vector<fs::path> fonts = FilesUnder("data/Font", ".fnt");
  ASSERT_GE(fonts.size(), 5u);
  for (const char* name : {"main.fnt", "menu_font.fnt", "Rockwell.fnt", "inventory.fnt", "notebook.fnt",
                           "comics_font.fnt"})
    EXPECT_TRUE(ExistsExactly(std::string("data/Font/") + name)) << name;
  for (const fs::path& file : fonts) {
    const std::string path = Relative(file);
    kernel.loadedTextures.clear();
    hgeFont font(path.c_str());
    ASSERT_EQ(kernel.loadedTextures.size(), 1u) << path;
    EXPECT_TRUE(ExistsExactly(kernel.loadedTextures[0])) << kernel.loadedTextures[0];
    EXPECT_GT(font.GetHeight(), 15.0f) << path;
    int missing = 0;
    for (int code = 0x20; code <= 0xFF; ++code)
      if (code != 0x7F && code != 0x81 && code != 0x8D && code != 0x8F && code != 0x90 && code != 0x9D &&
          !font.GetSprite(static_cast<unsigned char>(code)))
        ++missing;
    EXPECT_EQ(missing, 0) << path;
    EXPECT_GT(font.GetStringWidth("Welcome", false), font.GetStringWidth("Hi", false)) << path;

    // Sheets end just below their glyphs: every glyph lies on its sheet, and a
    // clear row stays below the last line, so filtering at the bottom edge
    // never reaches round (wrapped addressing) to the glyphs of the top line.
    const std::string bytes = ReadText(kRoot + kernel.loadedTextures[0]);
    port::gfx::DecodedImage sheet;
    ASSERT_EQ(port::gfx::DecodeImage(bytes.data(), bytes.size(), false, &sheet), port::gfx::result::Ok) << path;
    float lowest = 0;
    for (int code = 0x20; code <= 0xFF; ++code) {
      hgeSprite* glyph = font.GetSprite(static_cast<unsigned char>(code));
      if (!glyph) continue;
      float x, y, w, h;
      glyph->GetTextureRect(&x, &y, &w, &h);
      EXPECT_LE(x + w, float(sheet.width)) << path << " glyph " << code;
      lowest = std::max(lowest, y + h);
    }
    EXPECT_LT(lowest, float(sheet.height)) << path;
    for (size_t i = size_t(lowest) * sheet.width * 4; i < sheet.bgra.size(); ++i)
      ASSERT_EQ(sheet.bgra[i], 0) << path << ": the rows below the glyphs are clear";
  }
  EXPECT_TRUE(kernel.log.empty()) << kernel.log.front();
}

// Every character a player's name may hold is drawn whole by every font a
// name is shown in: the game's fonts and the console's own. A name holds
// letters, digits, spaces, "( ) - [ ] _ ." and the characters from 0xC0 to
// 0xFF (A grave to y diaeresis). Drawn whole: ink in its cell, none on the
// cell's top and bottom rows (a glyph taller than its cell would be cut
// there), and a letter with a mark drawn otherwise than the letter without
// it (a mark cut off whole would leave the bare letter).
TEST_F(SampleData, EveryCharacterANameMayHoldIsDrawnWhole) {
  std::string inked = "()-[]_.";
  for (int c = 0; c < 26; ++c) inked += {char('A' + c), char('a' + c)};
  for (int c = 0; c < 10; ++c) inked += char('0' + c);
  for (int c = 0xC0; c <= 0xFF; ++c) inked += char(c);
  // The bare letter of each character from 0xC0 on, '?' where there is none.
  const std::string bare = "AAAAAA?CEEEEIIII?NOOOOO?OUUUUY??aaaaaa?ceeeeiiii?nooooo?ouuuuy?y";

  struct NameFont {
    std::string name;
    std::unique_ptr<hgeFont> font;
    port::gfx::DecodedImage sheet;
  };
  std::vector<NameFont> fonts;
  auto decode = [](const std::string& bytes, port::gfx::DecodedImage* sheet) {
    return port::gfx::DecodeImage(bytes.data(), bytes.size(), false, sheet) == port::gfx::result::Ok;
  };
  for (const fs::path& file : FilesUnder("data/Font", ".fnt")) {
    NameFont entry{Relative(file), nullptr, {}};
    kernel.loadedTextures.clear();
    entry.font = std::make_unique<hgeFont>(entry.name.c_str());
    ASSERT_EQ(kernel.loadedTextures.size(), 1u) << entry.name;
    ASSERT_TRUE(decode(ReadFile(kRoot + kernel.loadedTextures[0]), &entry.sheet)) << entry.name;
    fonts.push_back(std::move(entry));
  }
  {
    NameFont console{"the console's SystemFont", nullptr, {}};
    console.font = std::make_unique<hgeFont>(kSystemFontDescriptionSize, kSystemFontDescription, "SystemFont",
                                             kernel.CreateTexture(512, 512));
    ASSERT_TRUE(decode(std::string(reinterpret_cast<const char*>(kSystemFontImage), kSystemFontImageSize),
                       &console.sheet));
    fonts.push_back(std::move(console));
  }

  for (const NameFont& entry : fonts) {
    // The glyph's cell as rows of alpha.
    auto cell = [&](int code) {
      std::vector<std::vector<uint8_t>> rows;
      hgeSprite* glyph = entry.font->GetSprite(static_cast<unsigned char>(code));
      if (!glyph) return rows;
      float x, y, w, h;
      glyph->GetTextureRect(&x, &y, &w, &h);
      for (int row = int(y); row < int(y + h); ++row) {
        rows.emplace_back();
        for (int col = int(x); col < int(x + w); ++col)
          rows.back().push_back(entry.sheet.bgra[(size_t(row) * entry.sheet.width + col) * 4 + 3]);
      }
      return rows;
    };
    auto blank = [](const std::vector<uint8_t>& row) {
      return std::all_of(row.begin(), row.end(), [](uint8_t a) { return a == 0; });
    };
    EXPECT_NE(entry.font->GetSprite(' '), nullptr) << entry.name << ": the space";
    for (const char c : inked) {
      const int code = static_cast<unsigned char>(c);
      SCOPED_TRACE(entry.name + " character " + std::to_string(code));
      const auto rows = cell(code);
      ASSERT_GT(rows.size(), 2u);
      EXPECT_FALSE(std::all_of(rows.begin(), rows.end(), blank)) << "no ink";
      EXPECT_TRUE(blank(rows.front())) << "cut at the top";
      EXPECT_TRUE(blank(rows.back())) << "cut at the bottom";
      if (code >= 0xC0 && bare[code - 0xC0] != '?') {
        EXPECT_NE(rows, cell(bare[code - 0xC0])) << "drawn as the bare " << bare[code - 0xC0];
      }
    }
  }
}

TEST_F(SampleData, SparkleRecordEmitsAsDescribed) {
  hgeSprite sprite(0, 0, 0, 32, 32);
  hgeParticleSystem sparks("data/particles/sparkle.psi", &sprite);
  EXPECT_EQ(sparks.info.emissionRate, 40);
  EXPECT_FLOAT_EQ(sparks.info.systemLifetime, -1.0f);
  EXPECT_LE(sparks.info.particleLifeMin, sparks.info.particleLifeMax);
  sparks.Fire();
  sparks.Update(0.25f);
  EXPECT_EQ(sparks.GetParticlesAlive(), 10);
}

TEST_F(SampleData, HallObjectsComeFromTheAtlasAndFitInIt) {
  auto& atlas = Kestrum::CAnimationRegistry::GetInstance();
  const char* objects[] = {"candle", "apple", "feather", "watch", "teacup", "bell", "key", "amulet_left", "door"};
  for (const char* name : objects) {
    const std::string path = std::string("data/texture/scenes/hall/") + name + ".png";
    ASSERT_TRUE(atlas.HasTexture(path)) << path;
    const Kestrum::SAtlasEntry entry = atlas.GetAtlasEntry(path);
    ASSERT_TRUE(ExistsExactly(entry.mAtlasTexture)) << entry.mAtlasTexture;
    const std::string bytes = ReadFile(kRoot + entry.mAtlasTexture);
    port::gfx::DecodedImage image;
    ASSERT_EQ(port::gfx::DecodeImage(bytes.data(), bytes.size(), false, &image), port::gfx::result::Ok);
    EXPECT_GE(entry.mX, 0.0f);
    EXPECT_LE(entry.mX + entry.mWidth, float(image.width)) << name;
    EXPECT_LE(entry.mY + entry.mHeight, float(image.height)) << name;
  }
}

// Pictures are named in lower case with '/', as the texture cache asks for them.
TEST_F(SampleData, EveryPictureNamedByTheContentDecodes) {
  const std::set<std::string> named = Mentioned("\"(data/texture/[^\"]+\\.png)\"");
  EXPECT_GT(named.size(), 30u);
  auto& atlas = Kestrum::CAnimationRegistry::GetInstance();
  for (const std::string& path : named) {
    // Tool folders are named after their tools; everything else is lower case.
    if (path.rfind("data/texture/tools/", 0) != 0) {
      std::string lower = path;
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(path, lower);
    }
    if (!ExistsExactly(path)) {
      EXPECT_TRUE(atlas.HasTexture(path)) << path << " is neither a file nor packed";
      continue;
    }
    const std::string bytes = ReadFile(kRoot + path);
    port::gfx::DecodedImage image;
    EXPECT_EQ(port::gfx::DecodeImage(bytes.data(), bytes.size(), false, &image), port::gfx::result::Ok) << path;
  }
  // The scripts name these by pattern ("data/texture/scenes/hall/" .. name),
  // so they are checked apart from the literal names.
  for (const char* path : {"data/texture/scenes/hall/background.png", "data/texture/scenes/study/background.png",
                           "data/texture/scenes/study/chest.png", "data/texture/scenes/study/chest_open.png",
                           "data/texture/scenes/study/amulet_right.png", "data/texture/tools/Key/InvIcon.png",
                           "data/texture/tools/Key/WndIcon.png", "data/texture/logo/gamelogomini.png",
                           "data/texture/logo/narvelologomini.png", "data/texture/logo/ce.png"})
    EXPECT_TRUE(ExistsExactly(path)) << path;
}

TEST_F(SampleData, SoundsMusicAndTheFilmOpen) {
  const std::vector<fs::path> sounds = FilesUnder("data", ".ogg");
  EXPECT_GE(sounds.size(), 11u);
  for (const fs::path& file : sounds) {
    auto source = port::audio::SndfileSource::Open(Relative(file));
    ASSERT_NE(source, nullptr) << file;
    EXPECT_GT(source->Frames(), 1000) << file;
  }

  struct Inline : port::video::Scheduler {
    bool threaded() const override { return false; }
    void wake() override {}
  } scheduler;
  auto clip = port::video::OggTheoraClip::Open(
      std::make_unique<port::video::TheoraFileDataSource>(kRoot + "data/video/intro.ogv"), 4, scheduler);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getWidth(), 320);
  EXPECT_EQ(clip->getHeight(), 240);
  EXPECT_NEAR(clip->getDuration(), 9.0f, 0.2f);
}

TEST_F(SampleData, EveryScriptCompiles) {
  const std::vector<fs::path> scripts = FilesUnder("data/Scripts", ".lua");
  EXPECT_GE(scripts.size(), 15u);
  for (const fs::path& file : scripts) {
    lua_State* L = luaL_newstate();
    EXPECT_EQ(luaL_loadfile(L, file.c_str()), 0) << lua_tostring(L, -1);
    lua_close(L);
  }
}

}  // namespace
