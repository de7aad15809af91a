// Text entities on the recording kernel with a font whose glyphs are all
// 10 wide and 20 high: layout, colours and what is drawn.
#include <cmath>
#include <fstream>
#include <limits>

#include "Kestrum/Core/ScriptSizeLimits.h"
#include "Kestrum/Core/ScriptUtils.h"
#include "Kestrum/Engine/CTextEntity.h"
#include "hge/CFormat_hgeFont.h"
#include "hge/hgeFont.h"
#include "resources/CStringTable.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"
#include "tests/hge/draw/FontFixture.h"

bool BindEntity();
bool BindRenderClipper();
bool BindGUIControl();
bool RegisterTextEntityBindings();

namespace entity_test {
namespace {

using Kestrum::CTextEntity;
using Strings = std::vector<std::string>;

// Also writes down the clip rectangles and view transforms it is given.
class TransformRecordingHGE : public drawtest::RecordingHGE {
 public:
  void SetClipRect(int x, int y, int width, int height) override {
    calls.push_back("clip " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                    std::to_string(height));
  }
  void SetGlobalTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale) override {
    char call[128];
    std::snprintf(call, sizeof call, "transform %g %g %g %g %g %g %g", x, y, dx, dy, rotation, hscale, vscale);
    calls.push_back(call);
  }
  std::vector<std::string> calls;
};

class TextEntityTest : public ScriptedEntityTest {
 protected:
  void SetUp() override {
    ScriptedEntityTest::SetUp();
    std::string description = "[HGEFONT]\nBitmap = sheet.png\n";
    for (int c = 32; c < 127; ++c) description += drawtest::CharLine(c, 10, 20, 0, 0) + "\n";
    // The font cache looks for the file on disk, the font reads it through
    // the kernel.
    font = mFolder + "even.fnt";
    codedFont = mFolder + "coded.fnt";
    for (const std::string& name : {font, codedFont}) {
      std::ofstream(name) << description;
      kernel.AddFile(name, description);
    }
    kernel.AddFile(mFolder + "sheet.png", "");
  }
  void TearDown() override {
    engine.DeleteManager();
    Kestrum::CResourceManager::GetInstance().Clear();
    ScriptedEntityTest::TearDown();
  }

  CTextEntity* Make(const std::string& text) { return Kestrum::CreateTextEntityWOLocalization(font, text); }
  std::vector<drawtest::DrawnGlyph> Draw(CTextEntity* entity) {
    kernel.quads.clear();
    entity->Render();
    return drawtest::TakeGlyphs(kernel);
  }

  TransformRecordingHGE kernel;
  std::string font, codedFont;
};

TEST_F(TextEntityTest, ColoursFollowTheFontTheMouseAndTheOpacity) {
  Kestrum::CResourceManager::GetInstance().GetFont(font).Get()->SetColor(0xFF0000FF);
  CTextEntity* text = Make("Hi");
  EXPECT_EQ(Draw(text)[0].color, 0xFFFFFFFFu);  // white until the mouse has left it
  text->OnMouseOver(true);
  text->OnMouseOver(false);
  EXPECT_EQ(Draw(text)[0].color, 0xFF0000FFu);

  struct Case {
    const char* color;
    uint32_t value;
  } const cases[] = {{"0xFF808080", 0xFF808080}, {"FF808080", 0xFF808080}, {"0x80", 0x00000F80}};
  for (const Case& c : cases) {
    text->SetColor(c.color);
    EXPECT_EQ(text->GetCurrentColor(), c.value) << c.color;
  }
  text->SetColor("FF102030");
  text->SetOpacity(0.5f);
  EXPECT_EQ(Draw(text)[0].color, 0x7F102030u);
  // The shared font is left as it was.
  EXPECT_EQ(Kestrum::CResourceManager::GetInstance().GetFont(font).Get()->GetColor(), 0xFF0000FFu);

  text->SetHighlightColor("FF00FF00");
  text->OnMouseOver(true);
  EXPECT_EQ(text->GetCurrentColor(), 0xFF00FF00u);
  text->Stop();
  text->OnMouseOver(false);  // paused: stays
  EXPECT_EQ(text->GetCurrentColor(), 0xFF00FF00u);
}

TEST_F(TextEntityTest, TextsArePrintedWithOnlyDoublePercentInterpreted) {
  EXPECT_EQ(drawtest::TextOf(Draw(Make("100%%"))), "100%");
  EXPECT_EQ(drawtest::TextOf(Draw(Make("%s%n%d"))), "%s%n%d");
}

// A font the cache already holds as a formatted font (a text field asked
// for it first) colours the glyphs after each code; the entity's colour and
// opacity give the base colour and every code's alpha. A plain font draws
// the codes as they stand.
TEST_F(TextEntityTest, ColourCodesFollowTheCachedKindOfFont) {
  ASSERT_NE(dynamic_cast<CFormat_hgeFont*>(Kestrum::CResourceManager::GetInstance().GetFont(codedFont, false, true).Get()),
            nullptr);
  const std::string text = "a^1b^[color:RGB:0, 128, 255]c^0d 50%%";
  CTextEntity* coded = Kestrum::CreateTextEntityWOLocalization(codedFont, text);
  coded->SetColor("FF102030");
  coded->SetOpacity(0.5f);
  const auto glyphs = Draw(coded);
  ASSERT_EQ(drawtest::TextOf(glyphs), "abcd 50%");
  const uint32_t colors[] = {0x7F102030, 0x7FFF0000, 0x7F0080FF, 0x7F102030};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(glyphs[i].color, colors[i]) << glyphs[i].chr;
  EXPECT_EQ(glyphs.back().color, 0x7F102030u);

  EXPECT_EQ(drawtest::TextOf(Draw(Make("a^1b"))), "a^1b");
}

TEST_F(TextEntityTest, PositionMarksTheMiddleOfTheFirstLineOrOfTheBlock) {
  struct Case {
    int alignment;
    float borderWidth;
    const char* text;
    float firstX, firstY;
  } const cases[] = {
      {0, -1, "ab", 100, 90},       // left, top: the first line's middle
      {2, -1, "ab", 90, 90},        // centred on x
      {1, -1, "ab", 80, 90},        // right end at x
      {2 | 8, -1, "a\nb", 95, 80},  // middle: the whole block's middle
      {2, 100, "ab", 90, 90},       // box centred on x
      {0, 100, "ab", 100, 90},      // box's left edge at x
  };
  for (const Case& c : cases) {
    CTextEntity* text = Make(c.text);
    text->SetXY(100, 100);
    text->SetTextAlignment(c.alignment);
    if (c.borderWidth > 0) text->SetBorderSize(c.borderWidth, 100);
    const auto glyphs = Draw(text);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_FLOAT_EQ(glyphs[0].x, c.firstX) << c.alignment << " " << c.text;
    EXPECT_FLOAT_EQ(glyphs[0].y, c.firstY) << c.alignment << " " << c.text;
  }
}

// A turned text is drawn around the origin of a view turned the same way
// and moved to the entity's position, inside its fixed clip rectangle; the
// view, the clip and every value of the shared font are put back.
TEST_F(TextEntityTest, TurnedAndClippedTextsPutTheKernelAndTheFontBack) {
  CEntity* parent = EntityTest::Make("parent");
  parent->SetXY(5, 5);
  CTextEntity* text = Make("ab");
  text->AttachTo(parent);
  text->SetXY(100, 50);
  text->SetAngle(0.5f);
  text->EnableClipping(10, 20, 30, 40);
  parent->SetXY(50, 50);  // the clip rectangle stays where it was set
  text->SetTracking(3);
  text->SetSpacing(2);
  text->SetTextAlignment(0x80 | HGETEXT_LEFT);
  text->SetBorderSize(100, 100);
  hgeFont* shared = Kestrum::CResourceManager::GetInstance().GetFont(font).Get();
  const float scale = shared->scale, tracking = shared->tracking, spacing = shared->spacing;
  const float justify = shared->justifyWidth, rotation = shared->rotation;

  HGE* engineKernel = engine.mHGE;
  engine.mHGE = &kernel;
  const auto glyphs = Draw(text);
  engine.mHGE = engineKernel;
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(glyphs[0].x, 0.0f);
  EXPECT_FLOAT_EQ(glyphs[0].y, -10.0f);  // the middle of the first line at the origin
  EXPECT_EQ(kernel.calls, (Strings{"clip 15 25 30 40", "transform 0 0 150 100 -0.5 1 1", "clip 0 0 0 0",
                                    "transform 0 0 0 0 0 0 0"}));
  EXPECT_EQ(shared->scale, scale);
  EXPECT_EQ(shared->tracking, tracking);
  EXPECT_EQ(shared->spacing, spacing);
  EXPECT_EQ(shared->justifyWidth, justify);
  EXPECT_EQ(shared->rotation, rotation);
}

TEST_F(TextEntityTest, AutomaticScaleOnlyShrinksToFitTheBox) {
  const std::string wide(40, 'a');                              // 400 wide
  const std::string threeLines = "aaaaaaaaaaaaaaa bbbbbbbbbbbbbbb ccccccccccccccc";  // one word a line in 200
  struct Case {
    float width, height;
    std::string text;
    float before, after;
  } const cases[] = {
      {200, 0, wide, 1, 0.5f},
      {200, 100, threeLines, 1, 1},  // fit = sqrt(100 / (20 * 4)) > 1
      {200, 100, threeLines, 1.5f, std::sqrt(100.0f / 80.0f)},
      {0, 100, wide, 1, 1},
      {-5, 100, wide, 1, 1},
      {200, -1, wide, 1, 1},
  };
  for (const Case& c : cases) {
    CTextEntity* text = Make(c.text);
    text->SetTextScale(c.before);
    text->SetBorderSize(c.width, c.height);
    text->SetAutoScale(true);
    EXPECT_FLOAT_EQ(text->GetTextScale(), c.after) << c.width << " x " << c.height;
  }
  CTextEntity* text = Make(wide);
  text->SetBorderSize(200, 0);
  text->SetAutoScale(true);
  text->SetText("a");
  EXPECT_FLOAT_EQ(text->GetTextScale(), 0.5f);  // a shorter text does not raise it
}

TEST_F(TextEntityTest, TextsAreCutIntoBoxesAtSentenceEnds) {
  CTextEntity* text = Make("");
  // Lines 20 high, two a box; "One. Two." (90) does not fit in 80.
  EXPECT_EQ(text->ExplodeText("One. Two. Three. Four. Five.", 80, 40),
            (Strings{"One. Two.", " Three. Four.", "Five."}));
  EXPECT_EQ(text->WrapText("One Two", 1000, 100), (Strings{"One Two"}));
  EXPECT_EQ(text->WrapText("", 1000, 100), (Strings{""}));
  // A word wider than the box stands alone on its line; nothing loops.
  EXPECT_EQ(text->WrapText("aaaaaaaaaa b", 50, 100), (Strings{"aaaaaaaaaa b"}));
  EXPECT_EQ(text->WrapText("aaaaaaaaaa b", 50, 20), (Strings{"aaaaaaaaaa", "b"}));
  EXPECT_EQ(text->ExplodeText("Wide words. Here.", 0, 20), (Strings{"Wide", "words.", "Here."}));
  // A line with a break is as wide as its widest part.
  EXPECT_EQ(text->WrapText("abc\nd e", 45, 20), (Strings{"abc\nd e"}));
  EXPECT_EQ(text->WrapText("abc\nd e", 35, 20), (Strings{"abc\nd", "e"}));

  // A thousand sentences on one page (each added sentence measures the page
  // again, but no longer every word's line again), and a text longer than
  // the longest there is not at all.
  std::string sentences = "a.";
  while (sentences.size() < 3000) sentences += " a.";
  EXPECT_EQ(text->ExplodeText(sentences, 1e30f, 1e30f), (Strings{sentences}));
  const size_t warnings = WarningRows().size();
  EXPECT_TRUE(text->ExplodeText(std::string(Kestrum::script_limits::kMaxPagedTextLength + 1, 'a'), 80, 40).empty());
  GameLog::Instance().Info("checked");
  EXPECT_EQ(WarningRows().size(), warnings + 1);
}

// Boxes straight from the rule: a line takes words while it, a space and the
// next word measure less than the width; a box takes lines while their
// height stays under its height.
Strings RuleWrap(const CTextEntity& entity, const hgeFont& font, const std::string& text, float width, float height) {
  const Strings words = Kestrum::ExplodeString(text, " ");
  const float lineHeight = entity.GetScrScale() * (font.scale * font.GetHeight() * font.spacing) * entity.GetTextScale();
  auto join = [](const Strings& pieces) {
    std::string joined;
    for (const std::string& piece : pieces) joined += (&piece == &pieces.front() ? "" : " ") + piece;
    return joined;
  };
  Strings boxes, lines;
  size_t i = 0;
  while (i < words.size()) {
    std::string line;
    const size_t first = i;
    while (i < words.size() && entity.GetWidth(line + " " + words[i]) < width) {
      line += (line.empty() ? "" : " ") + words[i++];
    }
    if (i == first) line = words[i++];
    if (height <= lineHeight * static_cast<float>(lines.size())) {
      boxes.push_back(join(lines));
      lines.clear();
    }
    lines.push_back(line);
  }
  boxes.push_back(join(lines));
  return boxes;
}

// Pages straight from the rule: each sentence wrapped with the page it may
// join.
Strings RulePages(const CTextEntity& entity, const hgeFont& font, const std::string& text, float width, float height) {
  const Strings sentences = Kestrum::SplitKeepingSeparators(text, {".", "!", "?", "..."});
  Strings result;
  std::string current;
  size_t i = 0;
  while (i < sentences.size()) {
    const Strings boxes = RuleWrap(entity, font, current + sentences[i], width, height);
    if (boxes.size() < 2) {
      current += sentences[i++];
    } else if (current.empty()) {
      result.push_back(boxes[0]);
      current.clear();
      for (size_t b = 1; b < boxes.size(); ++b) current += (b > 1 ? " " : "") + boxes[b];
      ++i;
    } else {
      result.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) {
    for (const std::string& box : RuleWrap(entity, font, current, width, height)) result.push_back(box);
  }
  return result;
}

TEST_F(TextEntityTest, PagesAndBoxesAreThoseOfTheRuleForVariedTexts) {
  // Glyphs of uneven widths, a fractional tracking and scale, so that widths
  // are sums of fractions.
  const std::string uneven = mFolder + "uneven.fnt";
  std::ofstream(uneven) << drawtest::TestFontText();
  kernel.AddFile(uneven, drawtest::TestFontText());
  CTextEntity* text = Kestrum::CreateTextEntityWOLocalization(uneven, "");
  text->SetTracking(0.3f);
  text->SetTextScale(0.7f);
  const hgeFont& font = *Kestrum::CResourceManager::GetInstance().GetFont(uneven).Get();

  const char* pieces[] = {"a", "bb", "A", "W", "B?", ".", "...", "!", "?", " ", "  ", "\n", "\r", "x.y"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  const float widths[] = {0, 30, 58.5f, 80, 123.4f, 300, inf, nan, -5};
  const float heights[] = {0, 14, 28.7f, 40, 100, inf, nan, -1};
  int compared = 0;
  for (int n = 0; n < 60; ++n) {
    std::string sample;
    const uint32_t length = next(40);
    for (uint32_t k = 0; k < length; ++k) sample += pieces[next(sizeof pieces / sizeof *pieces)];
    for (float width : widths) {
      for (float height : heights) {
        ASSERT_EQ(text->WrapText(sample, width, height), RuleWrap(*text, font, sample, width, height))
            << "'" << sample << "' " << width << " x " << height;
        ASSERT_EQ(text->ExplodeText(sample, width, height), RulePages(*text, font, sample, width, height))
            << "'" << sample << "' " << width << " x " << height;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 60 * 9 * 8);
}

TEST_F(TextEntityTest, MeasuresFollowTheScales) {
  CTextEntity* text = Make("ab cd");
  EXPECT_FLOAT_EQ(text->GetWidth(), 50);
  EXPECT_FLOAT_EQ(text->GetHeight(), 20);
  text->SetScale(2);  // the entity's own scale counts twice in GetWidth(text)
  EXPECT_FLOAT_EQ(text->GetWidth(std::string("ab")), 80);
  text->SetScale(1);
  text->SetBorderSize(25, 100);
  EXPECT_FLOAT_EQ(text->GetWidth(), 25);
  EXPECT_FLOAT_EQ(text->GetTextHeight(), 40);  // two lines in the box
}

TEST_F(TextEntityTest, MissingFontsAndKeysAndScriptMadeEntities) {
  CTextEntity* orphan = Kestrum::CreateTextEntity("no-such.fnt", "NO_SUCH_KEY");
  EXPECT_EQ(orphan->GetText(), "$ NO STRING $NO_SUCH_KEY");
  orphan->SetBorderSize(10, 0);
  orphan->SetAutoScale(true);
  EXPECT_TRUE(Draw(orphan).empty());
  EXPECT_FLOAT_EQ(orphan->GetTextScale(), 1);
  EXPECT_EQ(WarningRows().size(), 1u);

  Bind(&BindEntity);
  Bind(&BindRenderClipper);
  Bind(&BindGUIControl);
  Bind(&RegisterTextEntityBindings);
  SetGlobal("font", font);
  Run("t = CTextEntity('label') t:SetFont(font) t:SetText('Go') t:SetScale(2)\n"
      "scale = t:GetScale() width = t:GetWidth()\n"
      "t = nil collectgarbage() collectgarbage()");
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_EQ(GlobalText("scale"), "2");
  EXPECT_EQ(GlobalText("width"), "40");
  ASSERT_EQ(manager.GetPending().size(), 2u);
  EXPECT_EQ(manager.GetPending().back()->GetName(), "label");
}

}  // namespace
}  // namespace entity_test
