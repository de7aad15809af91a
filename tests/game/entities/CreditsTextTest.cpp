// The credits on the recording kernel: where the logos, headings and names
// are drawn, how far they scroll in fixed frame times, and where they start
// again. The logos are 256 × 256 textures; every glyph is 10 × 20.
#include <fstream>
#include <map>

#include "hge/hgeFont.h"
#include "port/os/Paths.h"
#include "resources/CStringTable.h"
#include "src/Entities/CCreditsText.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"
#include "tests/hge/draw/FontFixture.h"

bool BindEntity();
bool BindCreditsText();

namespace entity_test {
namespace {

constexpr char kFont[] = "data/Font/Rockwell.fnt";
constexpr char kMakerLogo[] = "data/Texture/Logo/NarveloLogoMini.png";
constexpr char kGameLogo[] = "data/Texture/Logo/GameLogoMini.png";
constexpr char kEditionLogo[] = "data/Texture/Logo/CE.png";
constexpr float kLogo = 256.0f;
// Twelve sections of 13 + 27 × names + 75 with 33 names, and the notice.
constexpr float kTextHeight = 1974.0f;

struct Row {
  float x, y;  // the first glyph's top-left corner
  std::string text;
  uint32_t color;
};

class CreditsTextTest : public ScriptedEntityTest {
 protected:
  void SetUp() override {
    ScriptedEntityTest::SetUp();
    savedAppFolder = port::os::paths::ApplicationFolder();
    port::os::paths::SetApplicationFolder(mFolder);
    Ship(kFont, drawtest::TestFontText());
    Ship("data/Font/sheet.png", "");
    for (const char* logo : {kMakerLogo, kGameLogo, kEditionLogo}) Ship(logo, "image");
    CStringTable::GetInstance().SetString("CREDITS_PRODUCERS", "Producers");
  }
  void TearDown() override {
    engine.DeleteManager();
    Kestrum::CResourceManager::GetInstance().Clear();
    CStringTable::GetInstance().Load("no-such-table.csv");
    port::os::paths::SetApplicationFolder(savedAppFolder);
    ScriptedEntityTest::TearDown();
  }

  // On disk, where the caches look for it, and in the kernel, which reads it.
  void Ship(const std::string& name, const std::string& bytes) {
    port::os::paths::CreateFolders(mFolder + name.substr(0, name.rfind('/')));
    std::ofstream(mFolder + name, std::ios::binary) << bytes;
    kernel.AddFile(name, bytes);
    port::os::paths::ForgetListings();
  }

  TextureHandle Texture(const char* name) {
    return Kestrum::CResourceManager::GetInstance().GetTexture(name).Get();
  }

  // One frame's drawing: the logo quads as their centres, and the glyphs
  // gathered into rows of text by their top edge.
  void Draw(CCreditsText& credits) {
    kernel.quads.clear();
    kernel.clipCalls.clear();
    credits.Render();
    drawnQuads = kernel.quads.size();
    logos.clear();
    std::vector<TexturedQuad> glyphs;
    for (const TexturedQuad& quad : kernel.quads) {
      if (quad.texture == Texture(kMakerLogo) || quad.texture == Texture(kGameLogo) || quad.texture == Texture(kEditionLogo)) {
        logos.push_back(quad);
      } else {
        glyphs.push_back(quad);
      }
    }
    kernel.quads = glyphs;
    rows.clear();
    for (const drawtest::DrawnGlyph& glyph : drawtest::TakeGlyphs(kernel)) {
      if (rows.empty() || rows.back().y != glyph.y) rows.push_back({glyph.x, glyph.y, "", glyph.color});
      rows.back().text += glyph.chr;
    }
  }
  static float CentreX(const TexturedQuad& quad) { return (quad.v[0].x + quad.v[2].x) * 0.5f; }
  static float CentreY(const TexturedQuad& quad) { return (quad.v[0].y + quad.v[2].y) * 0.5f; }
  static float Width(const TexturedQuad& quad) { return quad.v[2].x - quad.v[0].x; }

  drawtest::RecordingHGE kernel;
  std::string savedAppFolder;
  std::vector<TexturedQuad> logos;
  std::vector<Row> rows;
  std::size_t drawnQuads = 0;
};

TEST_F(CreditsTextTest, ScrollUpFromTheRectsBottomAndStartAgainBelowIt) {
  CCreditsText* credits = CreateCreditsText();
  EXPECT_EQ(credits->GetContentY(), 0.0f);
  credits->SetRect(0, 100, 1024, 600);
  EXPECT_EQ(credits->GetContentY(), 700.0f);
  struct Step {
    float dt, y;
  } const steps[] = {{1.0f, 670.0f}, {0.5f, 655.0f}, {0.25f, 647.5f}, {100.0f, -2352.5f}};
  for (const Step& step : steps) {
    credits->Update(step.dt);
    EXPECT_FLOAT_EQ(credits->GetContentY(), step.y) << step.dt;
  }
  // Unmeasured until drawn: far past the top and still going.
  EXPECT_EQ(credits->GetTotalHeight(), 0.0f);
  credits->Update(100.0f);
  EXPECT_FLOAT_EQ(credits->GetContentY(), -5352.5f);

  Draw(*credits);
  const float total = kLogo + kLogo * 0.7f + 115.0f + kTextHeight;
  EXPECT_FLOAT_EQ(credits->GetTotalHeight(), total);
  credits->Update(0.0f);  // below the top by more than the content: starts again
  EXPECT_FLOAT_EQ(credits->GetContentY(), 100.0f + 600.0f + kLogo * 0.5f);
  credits->SetRect(0, 100, 1024, 600);
  credits->Update((700.0f - (100.0f - total)) / 30.0f - 0.01f);  // just above the limit
  EXPECT_GT(credits->GetContentY(), 100.0f - total);
  credits->Update(0.02f);
  EXPECT_FLOAT_EQ(credits->GetContentY(), 828.0f);
}

TEST_F(CreditsTextTest, LogosThenHeadingsFromTheStringTableThenNames) {
  CCreditsText* credits = CreateCreditsText();
  credits->SetRect(12, 0, 1000, 768);
  credits->SetOpacity(0.5f);
  Draw(*credits);

  ASSERT_EQ(logos.size(), 2u);  // standard edition
  const float y = 768.0f;
  EXPECT_EQ(logos[0].texture, Texture(kMakerLogo));
  EXPECT_FLOAT_EQ(CentreX(logos[0]), 512.0f);
  EXPECT_FLOAT_EQ(CentreY(logos[0]), y);
  EXPECT_FLOAT_EQ(Width(logos[0]), kLogo * 0.7f);
  EXPECT_EQ(logos[0].v[0].color, 0x7FFFFFFFu);
  EXPECT_EQ(logos[1].texture, Texture(kGameLogo));
  EXPECT_FLOAT_EQ(CentreY(logos[1]), y + kLogo);

  // 12 headings, 33 names and the two lines of the closing notice.
  ASSERT_EQ(rows.size(), 47u);
  const float first = y + kLogo + kLogo * 0.7f - 115.0f;
  struct Expected {
    size_t row;
    float y;
    const char* text;
    uint32_t color;
  } const expected[] = {
      {0, first, "Producers", 0x7FFFFF9B},
      {1, first + 40, nullptr, 0x7FFFFFFF},
      {2, first + 40 + 27, nullptr, 0x7FFFFFFF},
      {4, first + 40 + 2 * 27 + 75, "$ NO STRING $CREDITS_GAME_DESIGN", 0x7FFFFF9B},
      {45, first + kTextHeight - 27, nullptr, 0x7FFFFF9B},  // the notice
  };
  for (const Expected& e : expected) {
    const Row& row = rows[e.row];
    EXPECT_FLOAT_EQ(row.y, e.y) << e.row;
    if (e.text) {
      EXPECT_EQ(row.text, e.text);
    }
    EXPECT_EQ(row.color, e.color) << e.row;
  }
  // Centred on the rect: "Producers" is 90 wide.
  EXPECT_FLOAT_EQ(rows[0].x, 512.0f - 45.0f);
  // Everything is clipped to the rect, and the clip is set back afterwards.
  EXPECT_EQ(kernel.clipCalls, (std::vector<drawtest::RecordedClip>{{12, 0, 1000, 768, 0}, {0, 0, 0, 0, drawnQuads}}));
}

TEST_F(CreditsTextTest, TheEditionLogoComesWithTheCollectorsEdition) {
  SetGlobal("IS_COLLECTORS_EDITION", true);
  CCreditsText* credits = CreateCreditsText();
  credits->SetRect(0, 0, 1024, 768);
  Draw(*credits);
  ASSERT_EQ(logos.size(), 3u);
  const float p = 768.0f + kLogo + kLogo * 0.7f - 115.0f;
  EXPECT_EQ(logos[2].texture, Texture(kEditionLogo));
  EXPECT_FLOAT_EQ(CentreY(logos[2]), p);
  EXPECT_FLOAT_EQ(Width(logos[2]), kLogo * 0.25f);
  ASSERT_FALSE(rows.empty());
  EXPECT_FLOAT_EQ(rows[0].y, p + kLogo * 0.25f + 30.0f);
  EXPECT_FLOAT_EQ(credits->GetTotalHeight(), kLogo + kLogo * 0.7f + 115.0f + kLogo * 0.25f - 140.0f + kTextHeight);
}

// The entity's scale reaches the texts through the font, not the logos or
// the rows; the shared font is left as it was.
TEST_F(CreditsTextTest, TheEntitysScaleScalesTheTextsOnly) {
  hgeFont* font = Kestrum::CResourceManager::GetInstance().GetFont(kFont).Get();
  ASSERT_NE(font, nullptr);
  font->SetScale(0.7f);
  font->SetColor(0xFF123456);
  CCreditsText* credits = CreateCreditsText();
  credits->SetRect(0, 0, 1024, 768);
  Draw(*credits);
  const std::vector<Row> plain = rows;
  const float logoWidth = Width(logos[0]);
  credits->SetScale(2);
  Draw(*credits);
  EXPECT_FLOAT_EQ(Width(logos[0]), logoWidth);
  ASSERT_EQ(rows.size(), plain.size());
  EXPECT_FLOAT_EQ(rows[5].y, plain[5].y);
  EXPECT_FLOAT_EQ(rows[0].x, 512.0f - 90.0f);  // "Producers" twice as wide (the font's own 0.7 is replaced)
  EXPECT_FLOAT_EQ(font->GetScale(), 0.7f);
  EXPECT_EQ(font->GetColor(), 0xFF123456u);
}

TEST_F(CreditsTextTest, MissingFontAndLogosLeaveRowsAndTheRestIsDrawn) {
  Kestrum::CResourceManager::GetInstance().Clear();
  port::os::paths::Remove(mFolder + kFont);
  port::os::paths::Remove(mFolder + kGameLogo);
  port::os::paths::ForgetListings();
  CCreditsText* credits = CreateCreditsText();
  credits->SetRect(0, 0, 1024, 768);
  Draw(*credits);
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(logos.size(), 2u);
  EXPECT_EQ(logos[1].texture, 0u);  // the game logo has no size and no texture
  EXPECT_FLOAT_EQ(Width(logos[1]), 0.0f);
  EXPECT_FLOAT_EQ(credits->GetTotalHeight(), kLogo + 115.0f + kTextHeight);
  const std::vector<std::string> warnings = WarningRows();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("GameLogoMini"), std::string::npos);
  EXPECT_NE(warnings[1].find("Rockwell.fnt"), std::string::npos);
}

TEST_F(CreditsTextTest, ScriptsMakePlaceAndDestroyTheCredits) {
  Bind(&BindEntity);
  Bind(&BindCreditsText);
  Run("credits = CreateCreditsText() credits:SetRect(0, 100, 800, 400)\n"
      "credits:SetXY(5, 5) collectgarbage() collectgarbage()");
  EXPECT_TRUE(ErrorRows().empty());
  manager.Update(1.0f);
  ASSERT_EQ(manager.GetEntities().size(), 1u);
  auto* credits = static_cast<CCreditsText*>(manager.GetEntities()[0]);
  manager.Update(1.0f);
  EXPECT_FLOAT_EQ(credits->GetContentY(), 470.0f);
  Run("credits:Destroy()");
  manager.Update(1.0f);
  EXPECT_TRUE(manager.GetEntities().empty());
}

}  // namespace
}  // namespace entity_test
