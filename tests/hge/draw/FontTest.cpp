/*
 * Checks how hgeFont reads a font description and draws with it. Every file, texture, drawn quad
 * and log row goes through a RecordingHGE that the tests read afterwards. Each test registers the
 * description under a name with hge.AddFile and only then constructs the font, because the
 * constructor reads the file at once; the sheet named on a Bitmap line is looked up beside that
 * file. Most tests run a table of cases under SCOPED_TRACE and compare glyph rectangles, measured
 * widths and the positions of drawn glyphs. The fixture points the game log at a fresh temporary
 * folder, so rows written by damaged fonts stay with the test that caused them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "FontFixture.h"
#include "RecordingHGE.h"
#include "hge/hgeFont.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"
#include "port/testing/Headless.h"

namespace {

using namespace drawtest;

// Gives each test its own engine recorder and helpers that load a description and read glyphs
// back.
class FontTest : public testing::Test {
 protected:
  // Rows about damaged fonts go to a log of the test's own, not to whichever
  // test names a folder next.
  FontTest() { GameLog::Instance().SetFolder(port::testing::MakeTempFolder("font-log")); }

  // Serves the registered files and records what the font does with them: textures loaded and
  // freed, quads drawn, engine log rows, and counts of open resources and references. The tests
  // read and clear these fields directly.
  RecordingHGE hge;

  // Registers the text before constructing, since hgeFont opens the file in its constructor; a
  // font built first would find no file. The default name puts the sheet lookup in data/Font.
  std::unique_ptr<hgeFont> Load(const std::string& description,
                                const char* name = "data/Font/f.fnt") {
    hge.AddFile(name, description);
    return std::make_unique<hgeFont>(name);
  }

  // Compares the glyph's texture rectangle and its pre and post widths exactly, so the values must
  // survive parsing without rounding. If the glyph is missing, ASSERT_NE ends only this helper,
  // and the trace names the code that failed.
  static void ExpectGlyph(hgeFont& f, unsigned char c, float x, float y, float w, float h,
                          float pre, float post) {
    SCOPED_TRACE(testing::Message() << "glyph " << int(c));
    hgeSprite* g = f.GetSprite(c);
    ASSERT_NE(g, nullptr);
    float gx, gy, gw, gh;
    g->GetTextureRect(&gx, &gy, &gw, &gh);
    EXPECT_EQ(gx, x);
    EXPECT_EQ(gy, y);
    EXPECT_EQ(gw, w);
    EXPECT_EQ(gh, h);
    EXPECT_EQ(f.GetPreWidth(c), pre);
    EXPECT_EQ(f.GetPostWidth(c), post);
  }

  // Counts the codes 0 to 255 that have a sprite. The cast keeps codes above 127 from turning into
  // negative chars.
  static int GlyphCount(hgeFont& f) {
    int n = 0;
    for (int c = 0; c < 256; ++c) n += f.GetSprite(static_cast<unsigned char>(c)) != nullptr;
    return n;
  }
};

TEST_F(FontTest, DescriptionLines) {
  hge.AddFile("data/Font/sheet.png", "");
  // The header ends in CRLF and is followed by a blank line, which must not stop loading; the rest
  // uses plain LF endings.
  auto f = Load(
      "[HGEFONT]\r\n\r\n"
      "Bitmap=sheet.png\n"
      "Char=\"A\",1,2,3,4,5,6\n"
      "Char=41,7,8,9,10,11,-12\n"          // the same glyph as "A": replaces it
      "Char=4a,1,1,1,1,0,0\n"              // hexadecimal in lower case
      "Char=\"\"\",54,1,8,32,0,1\n"        // the double quote
      "Char = \"B\" , 1 , 2 , 3 , 40 , 5 , 6\n"
      "Char=100,1,1,1,1,1,1\n"             // above FF: ignored
      "Char=\"C\",1,2,3\n"                 // too few numbers: ignored
      "Char=,1,2,3,4,5,6\n"                // no code: ignored
      "Char=\"D,1,2,3,4,5,6\n"             // no closing quote: ignored
      " Char=\"E\",1,2,3,4,5,6\n"          // not at the start: another line
      "Comment=whatever\n");
  // 'A' carries the second line's values, because hex 41 names the same code and the later line
  // wins.
  ExpectGlyph(*f, 'A', 7, 8, 9, 10, 11, -12);
  // Hex 4a is 'J', so codes are read as hexadecimal in either letter case.
  ExpectGlyph(*f, 'J', 1, 1, 1, 1, 0, 0);
  ExpectGlyph(*f, '"', 54, 1, 8, 32, 0, 1);
  ExpectGlyph(*f, 'B', 1, 2, 3, 40, 5, 6);
  // Only A, J, the double quote and B are kept; the line with a leading space and the Comment line
  // add no glyph.
  EXPECT_EQ(GlyphCount(*f), 4);
  // 40 is B's height, which is both the tallest glyph and the last one accepted.
  EXPECT_EQ(f->GetHeight(), 40);
  // Bitmap=sheet.png is joined to the font's folder, and the sheet is loaded only once.
  EXPECT_EQ(hge.loadedTextures, std::vector<std::string>{"data/Font/sheet.png"});
  // The four rows come from the lines for 100, "C" with too few numbers, the empty code and the
  // unclosed quote; the line with a leading space and the Comment line write none.
  EXPECT_EQ(hge.log.size(), 4u);  // one row for each refused line
  EXPECT_TRUE(hge.LogContains("Char=100"));
  EXPECT_TRUE(hge.LogContains("Char=\"C\",1,2,3"));
  // The description file must be closed again once loading ends.
  EXPECT_EQ(hge.openResources, 0);
}

TEST_F(FontTest, HeaderAndSheetRules) {
  struct Case {
    const char* name;
    std::string text;
    int glyphs;
    std::vector<std::string> sheets;  // textures asked for
    const char* logged;
  };
  hge.AddFile("data/Font/a.png", "");
  hge.AddFile("data/Font/b.png", "");
  // The header has to match [HGEFONT] exactly, so a trailing space, a byte order mark or an empty
  // file each leave no glyphs. A sheet that fails to load stops the reading, which drops glyph 42.
  // In the 255-character case the final 7 does not reach the first Char line, which is logged as
  // malformed, while the next line still gives a glyph.
  const Case cases[] = {
      {"trailing space in the header", "[HGEFONT] \nChar=41,1,1,1,1,0,0\n", 0, {},
       "Font data/Font/f.fnt has incorrect format."},
      {"byte order mark", "\xEF\xBB\xBF[HGEFONT]\nChar=41,1,1,1,1,0,0\n", 0, {},
       "has incorrect format"},
      {"empty file", "", 0, {}, "Font data/Font/f.fnt has incorrect format."},
      {"second sheet ignored", "[HGEFONT]\nBitmap=a.png\nBitmap=b.png\nChar=41,1,1,1,1,0,0\n", 1,
       {"data/Font/a.png"}, nullptr},
      {"sheet that fails ends the description",
       "[HGEFONT]\nChar=41,1,1,1,1,0,0\nBitmap=missing.png\nChar=42,1,1,1,1,0,0\n", 1,
       {"data/Font/missing.png"}, nullptr},
      {"sheet line without a name", "[HGEFONT]\nBitmap =\nChar=41,1,1,1,1,0,0\n", 1, {},
       "malformed"},
      {"line cut at 255 characters",
       "[HGEFONT]\nChar=41,1,1,1,1,0," + std::string(240, ' ') + "7\nChar=42,1,1,1,1,0,0\n", 1, {},
       "malformed"},
  };
  // The log and the loaded textures are cleared before each case, so every expectation sees only
  // that case's output. Each Load replaces the font from the previous case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hge.log.clear();
    hge.loadedTextures.clear();
    auto f = Load(c.text);
    EXPECT_EQ(GlyphCount(*f), c.glyphs);
    EXPECT_EQ(hge.loadedTextures, c.sheets);
    if (c.logged) {
      // On failure the first logged row is printed, to show what was written instead.
      EXPECT_TRUE(hge.LogContains(c.logged)) << (hge.log.empty() ? "" : hge.log[0]);
    }
  }

  // Glyphs before the sheet line sit on no texture: coordinates are texels.
  auto early = Load("[HGEFONT]\nChar=41,16,8,1,1,0,0\nBitmap=a.png\n");
  early->Render(0, 0, HGETEXT_LEFT, "A");
  EXPECT_EQ(hge.quads.back().v[0].tx, 16);
  EXPECT_EQ(hge.quads.back().texture, 0u);

  // The sheet is looked for beside a font named with backslashes.
  hge.loadedTextures.clear();
  Load("[HGEFONT]\nBitmap=x.png\n", "data\\Font\\w.fnt");
  EXPECT_EQ(hge.loadedTextures, std::vector<std::string>{"data\\Font\\x.png"});
}

TEST_F(FontTest, MissingFileGivesAFontThatDrawsNothing) {
  {
    // The font lives in its own scope so that the reference count checked below is read after its
    // destructor has run.
    hgeFont f("data/Font/none.fnt");
    EXPECT_EQ(GlyphCount(f), 0);
    // Rendering, boxed printing and measuring all run without a glyph or a sheet and produce
    // nothing.
    f.Render(0, 0, HGETEXT_CENTER, "AB\nC");
    f.PrintFormattedInBox(0, 0, 10, 10, HGETEXT_MIDDLE, "A B C");
    EXPECT_EQ(f.GetStringWidth("ABC"), 0.0f);
    EXPECT_TRUE(hge.quads.empty());
  }
  // Every reference the failed font took has been given back.
  EXPECT_EQ(hge.references, 0);
}

// A font whose texts are missing or partly drawn says why in the game log,
// not only in the engine's text log.
TEST_F(FontTest, ADamagedFontLeavesARowInTheGameLog) {
  // Replaces the fixture's folder so this test reads a log holding only its own rows.
  const std::string folder = port::testing::MakeTempFolder("font-rows");
  GameLog::Instance().SetFolder(folder);
  hge.AddFile("data/Font/a.png", "");
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* row;
  } cases[] = {
      {"data/Font/gone.fnt", nullptr, "Font \"data/Font/gone.fnt\" cannot be read; its texts are not drawn"},
      {"data/Font/format.fnt", "[HGEFONT] \nBitmap=a.png\n",
       "Font \"data/Font/format.fnt\" has incorrect format (its first line is not [HGEFONT]); its texts are not "
       "drawn"},
      {"data/Font/sheet.fnt", "[HGEFONT]\nBitmap=missing.png\nChar=42,1,1,1,1,0,0\n",
       "Font \"data/Font/sheet.fnt\": its glyph picture (Bitmap=missing.png) cannot be loaded; its texts are not "
       "drawn"},
      {"data/Font/lines.fnt", "[HGEFONT]\nBitmap=a.png\nChar=\"C\",1,2,3\nChar=,1,2,3,4,5,6\nChar=100,1,1,1,1,1,1\n",
       "Font \"data/Font/lines.fnt\": 2 of its lines cannot be read and are ignored; their characters are drawn as "
       "'?'"},
      {"data/Font/bare.fnt", "[HGEFONT]\nChar=41,1,1,1,1,0,0\n",
       "Font \"data/Font/bare.fnt\" names no glyph picture; its texts are not drawn"},
  };
  for (const Case& c : cases) {
    // A null text leaves the name unregistered, so the constructor's read fails.
    if (c.text) hge.AddFile(c.name, c.text);
    // Each font is built and destroyed within its iteration, and all rows are read together
    // afterwards.
    hgeFont font(c.name);
  }
  std::ifstream in(folder + "Log.html", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const Case& c : cases) {
    // The prefix is the HTML the game log writes before a warning's text, so this checks both the
    // level of each row and its exact wording.
    EXPECT_NE(log.find(std::string("Warning:</FONT>\n\t\t</STRONG></FONT>") + c.row), std::string::npos) << c.row;
  }
  // A good font leaves none.
  const size_t rows = log.size();
  hge.AddFile("data/Font/good.fnt", "[HGEFONT]\nBitmap=a.png\nChar=41,1,1,1,1,0,0\n");
  hgeFont good("data/Font/good.fnt");
  std::ifstream again(folder + "Log.html", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()).size(), rows);
}

TEST_F(FontTest, MeasuringWidths) {
  hgeFont f(AddTestFont(hge));
  struct Case {
    const char* text;
    float single, multi;
  };
  const Case cases[] = {
      {"AB", 53, 53},
      {"A\x80", 33, 33},  // no glyph: measured as '?'
      {"AB\nW", 53, 101},
      {"A\r\nB", 33, 33},  // CR belongs to the line before it
      {"W\n\n\rAB", 101, 101},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    // The false flag measures up to the first newline and the true flag takes the widest line:
    // "AB\nW" gives 53 for "AB" alone and 101 for W's line.
    EXPECT_EQ(f.CalcStringWidth(c.text, false), c.single) << c.text;
    EXPECT_EQ(f.CalcStringWidth(c.text, true), c.multi) << c.text;
  }
  // Tracking, scale and proportion all feed into the measured width, which moves "AB" from 53 to
  // 57.
  f.tracking = 2;
  f.scale = 2;
  f.proportion = 0.5f;
  EXPECT_EQ(f.CalcStringWidth("AB", false), 57);

  // This font has no '?' glyph to fall back on, so \x80 adds nothing: 46 is two A's of 1 + 20 + 2.
  auto noFallback = Load("[HGEFONT]\nChar=41,1,1,20,1,1,2\n");
  EXPECT_EQ(noFallback->CalcStringWidth("A\x80" "A", false), 46);
}

TEST_F(FontTest, AlignmentAndLineAdvance) {
  hgeFont f(AddTestFont(hge));
  struct Case {
    int align;
    const char* text;
    std::vector<float> x;  // left edge of each drawn glyph
  };
  const Case cases[] = {
      {HGETEXT_LEFT, "AB", {201, 223}},
      {HGETEXT_CENTER, "W", {150}},          // 101 wide: 200 - trunc(50.5)
      {HGETEXT_RIGHT, "AB", {148, 170}},
      {HGETEXT_CENTER, "W\nA", {150, 190}},  // each line realigned: 200 - trunc(11.5) + 1
      {HGETEXT_RIGHT | HGETEXT_BOTTOM, "A", {178}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case draws at x 200, y 10, so the expected x values are offsets from 200.
    f.Render(200, 10, c.align, c.text);
    // The helper returns the glyphs drawn by the Render call just made.
    auto drawn = TakeGlyphs(hge);
    ASSERT_EQ(drawn.size(), c.x.size());
    for (size_t i = 0; i < c.x.size(); ++i) EXPECT_EQ(drawn[i].x, c.x[i]);
  }

  // The plain font keeps a fractional line advance.
  f.scale = 1.5f;
  f.Render(0, 10, HGETEXT_LEFT, "A\nA");
  auto drawn = TakeGlyphs(hge);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].y, 10);
  EXPECT_EQ(drawn[1].y, 41.5f);
  EXPECT_EQ(drawn[0].x, 1.5f);
}

TEST_F(FontTest, JustifiedLinesStretchAtTheirSpaces) {
  hgeFont f(AddTestFont(hge));
  // Every line except the last is stretched to 300 by widening its spaces.
  f.justifyWidth = 300;
  // The space is drawn as a glyph, so TextOf keeps it and the two lines run together.
  f.Render(0, 0, HGETEXT_LEFT, "AB AB\nAB A");
  auto drawn = TakeGlyphs(hge);
  ASSERT_EQ(TextOf(drawn), "AB ABAB A");
  // First line: 116 wide, one space, so 92 on each side of it.
  const float first[] = {1, 23, 145, 248, 270};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(drawn[i].x, first[i]) << i;
  // The last line is not stretched.
  const float last[] = {1, 23, 53, 64};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(drawn[5 + i].x, last[i]) << i;

  // Without justification, "AB AB" measures 53 + 10 + 53 = 116. With the flag set, or when a
  // following line makes it a line that is not the last, it measures 300.
  EXPECT_EQ(f.GetStringWidth("AB AB", false), 116);
  EXPECT_EQ(f.GetStringWidth("AB AB", true), 300);
  EXPECT_EQ(f.GetStringWidth("AB AB\nA", false), 300);
  // A justify width below the natural width of 116 does not shrink the line.
  f.justifyWidth = 50;
  EXPECT_EQ(f.GetStringWidth("AB AB\nA", false), 116);

  // A first line without spaces is not stretched.
  f.justifyWidth = 300;
  // With no space in the first line there is nothing to widen, so B stays at 23.
  f.Render(0, 0, HGETEXT_LEFT, "AB\nA");
  EXPECT_EQ(TakeGlyphs(hge)[1].x, 23);
}

TEST_F(FontTest, FormattedPrintInterpretsOnlyDoublePercent) {
  hgeFont f(AddTestFont(hge));
  // With no arguments, only %% becomes a single %; %s, %d, %n and a lone trailing % are drawn as
  // they stand.
  f.PrintFormatted(0, 0, HGETEXT_LEFT, "100%% %s%d%n%");
  EXPECT_EQ(TextOf(TakeGlyphs(hge)), "100% %s%d%n%");

  // Engine code may still pass arguments.
  f.PrintFormatted(0, 0, HGETEXT_LEFT, "%s|%d", "A%s", 5);
  EXPECT_EQ(TextOf(TakeGlyphs(hge)), "A%s|5");

  // Both paths cut a 3000-character text to 2047 drawn glyphs, whether it is the format itself or
  // an argument.
  std::string longText(3000, 'A');
  f.PrintFormatted(0, 0, HGETEXT_LEFT, longText.c_str());
  EXPECT_EQ(TakeGlyphs(hge).size(), 2047u);
  f.PrintFormatted(0, 0, HGETEXT_LEFT, "%s", longText.c_str());
  EXPECT_EQ(TakeGlyphs(hge).size(), 2047u);
}

TEST_F(FontTest, WrappingInABox) {
  hgeFont f(AddTestFont(hge));
  struct Case {
    const char* text;
    float width;
    int lines;
    std::vector<std::string> drawnLines;
  };
  const Case cases[] = {
      {"AB AB", 200, 1, {"AB AB"}},
      {"AB A", 60, 2, {"AB", "A"}},
      {"BBB", 60, 2, {"BBB"}},  // a word wider than the box keeps its own line
      {"AB A BBB A", 60, 4, {"AB", "A", "BBB", "A"}},
      // An over-wide word that starts its line and ends in a space counts twice.
      {"BBB A", 60, 3, {"BBB", "A"}},
      {"A\nB", 200, 2, {"A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // CountWrappedLines may count more lines than are drawn, as the "BBB A" case shows.
    EXPECT_EQ(f.CountWrappedLines(c.width, c.text), c.lines);
    f.PrintFormattedInBox(0, 0, c.width, 100, HGETEXT_LEFT, c.text);
    auto drawn = TakeGlyphs(hge);
    std::vector<std::string> lines;
    // Drawn glyphs are grouped into lines by their y, starting from -1 so the first glyph opens a
    // line. Spaces are dropped, so where a wrap leaves a space does not matter.
    float y = -1;
    for (const DrawnGlyph& g : drawn) {
      if (g.y != y) lines.emplace_back();
      y = g.y;
      if (g.chr != ' ') lines.back() += g.chr;
    }
    // The expected lines lose their spaces the same way, so the two lists compare like for like.
    std::vector<std::string> expected;
    for (const std::string& l : c.drawnLines) {
      std::string s;
      for (char ch : l)
        if (ch != ' ') s += ch;
      expected.push_back(s);
    }
    EXPECT_EQ(lines, expected);
  }

  // Box alignment: centre adds half the width, bottom and middle move by the
  // room left under lines of height 21.
  f.PrintFormattedInBox(100, 0, 60, 100, HGETEXT_CENTER | HGETEXT_BOTTOM, "AB A");
  auto drawn = TakeGlyphs(hge);
  EXPECT_EQ(drawn[0].x, 130 - 26 + 1);
  EXPECT_EQ(drawn[0].y, 100 - 42);
  // Right: 60 - 23 + 1 for "A". Middle: (100 - 21) / 2 = 39.5.
  f.PrintFormattedInBox(0, 0, 60, 100, HGETEXT_RIGHT | HGETEXT_MIDDLE, "A");
  drawn = TakeGlyphs(hge);
  EXPECT_EQ(drawn[0].x, 60 - 23 + 1);
  EXPECT_EQ(drawn[0].y, 39.5f);
}

TEST_F(FontTest, SettingsReachEveryGlyphAndTheSheetIsOwned) {
  TextureHandle sheet;
  {
    hgeFont f(AddTestFont(hge));
    // The sheet handle is kept so the test can check, after the scope ends, that exactly this
    // texture was freed.
    sheet = f.texture;
    EXPECT_NE(sheet, 0u);
    f.SetColor(0x80112233);
    f.SetZ(0.25f);
    f.SetBlendMode(BlendColorAdd);
    f.Render(0, 0, HGETEXT_LEFT, "AW");
    // Colour, z and blend mode are checked on every quad, so each setting must reach every glyph
    // sprite, W as well as A.
    for (const TexturedQuad& q : hge.quads) {
      EXPECT_EQ(q.v[3].color, 0x80112233u);
      EXPECT_EQ(q.v[1].z, 0.25f);
      EXPECT_EQ(q.blend, BlendColorAdd);
    }
    // GetColor returns the colour that was set.
    EXPECT_EQ(f.GetColor(), 0x80112233u);
  }
  // The font owns its sheet: the sheet is freed once when the font is destroyed, and no reference
  // is left.
  EXPECT_EQ(hge.freedTextures, std::vector<TextureHandle>{sheet});
  EXPECT_EQ(hge.references, 0);
}

TEST_F(FontTest, LineOperations) {
  struct Case {
    const char* text;
    bool last;
    int spaces, words;
  };
  const Case cases[] = {
      {"", true, 0, 0},
      {"one", true, 0, 1},
      {"  two words  ", true, 5, 2},
      {"a b\nc d e", false, 1, 2},
      {"x\r y\r\n", false, 1, 2},
  };
  // The helpers are static and look only at the text up to its first newline. A newline anywhere
  // makes IsLastLine false, and "a b\nc d e" counts one space and two words. Leading and trailing
  // spaces count as spaces but not as words.
  for (const Case& c : cases) {
    EXPECT_EQ(hgeFont::IsLastLine(c.text), c.last) << c.text;
    EXPECT_EQ(hgeFont::CountSpacesInLine(c.text), c.spaces) << c.text;
    EXPECT_EQ(hgeFont::CountWordsInLine(c.text), c.words) << c.text;
  }
}

}  // namespace
