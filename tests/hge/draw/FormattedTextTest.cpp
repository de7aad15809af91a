/*
 * Checks CFormat_hgeFont, a font that reads colour codes inside its text: ^ followed by a digit,
 * or ^[color:RGB:r, g, b], sets the colour of the glyphs after it. Malformed codes are drawn as
 * plain text. Stripping keeps the digit of a ^digit code, so measuring and aligning count that
 * digit. Justification takes its width from the stripped first line but counts spaces in the raw
 * text. Each test renders and then reads the drawn glyphs and their colours back from the
 * recorder.
 */
#include <gtest/gtest.h>

#include "FontFixture.h"
#include "RecordingHGE.h"
#include "hge/CFormat_hgeFont.h"

namespace {

using namespace drawtest;

class FormattedTextTest : public testing::Test {
 protected:
  RecordingHGE hge;
  // Members are built in the order they are declared, so hge exists before the test font is added
  // to it and loaded.
  CFormat_hgeFont font{AddTestFont(hge)};
};

TEST_F(FormattedTextTest, ColourCodes) {
  const uint32_t W = 0xFFFFFFFF, R = 0xFFFF0000, O = 0xFFFF8000;
  struct Case {
    const char* text;
    const char* drawn;
    std::vector<uint32_t> colors;
  };
  // Decimal components are tried before hexadecimal, so "80" means 0x50. A tag that does not parse
  // is drawn in full, in white. A digit with no colour of its own is drawn as text. A trailing ^,
  // or one before a newline, is dropped, and a colour carries over to the next line.
  const Case cases[] = {
      {"^1AB^0A", "ABA", {R, R, W}},
      {"^[color:RGB:255, 128, 0]A", "A", {O}},
      {"^[color:RGB:ff, 80, 0]A", "A", {O}},
      {"^[color:RGB:255,128,0]A", "A", {O}},
      {"^[color:RGB:255,  128,\t0]A", "A", {O}},
      {"^[color:RGB:80, 80, 80]A", "A", {0xFF505050}},  // decimal is tried first
      {"^[color:RGB:256, 0, 0]A", "A", {0x00000000}},   // components spill, unmasked
      {"^[colour]A", "^[colour]A", std::vector<uint32_t>(10, W)},
      {"^[color:RGB:1, 2, 3A", "^[color:RGB:1, 2, 3A", std::vector<uint32_t>(20, W)},
      {"^9A", "9A", {W, W}},
      {"^^1A", "^1A", {W, W, W}},
      {"AB^", "AB", {W, W}},
      {"^3A^\nB", "AB", {0xFFFFFF00, 0xFFFFFF00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    font.Render(0, 0, HGETEXT_LEFT, c.text);
    auto drawn = TakeGlyphs(hge);
    EXPECT_EQ(TextOf(drawn), c.drawn);
    ASSERT_EQ(drawn.size(), c.colors.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].color, c.colors[i]) << i;
  }

  // Codes keep the current alpha; ^0 goes back to the font's own colour.
  font.SetColor(0x80FFFFFF);
  font.Render(0, 0, HGETEXT_LEFT, "^2A^[color:RGB:0,0,255]B^0C");
  auto drawn = TakeGlyphs(hge);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].color, 0x8000FF00u);
  EXPECT_EQ(drawn[1].color, 0x800000FFu);
  EXPECT_EQ(drawn[2].color, 0x80FFFFFFu);
  EXPECT_EQ(font.GetColor(), 0x80FFFFFFu);
}

TEST_F(FormattedTextTest, StrippedTextKeepsTheDigitOfACode) {
  struct Case {
    const char* text;
    const char* stripped;
  };
  const Case cases[] = {
      {"^1AB^0", "1AB0"},     {"^[color:RGB:1, 2, 3]X", "X"}, {"^[junk", "^[junk"},
      {"^9x", "9x"},          {"end^", "end"},                {"^^1", "^1"},
      {"a^[color:RGB:ff,0,0]b^[c]", "ab^[c]"},
  };
  // A ^digit code leaves its digit in the stripped text, while a complete RGB tag disappears; an
  // unknown tag such as ^[c] stays.
  for (const Case& c : cases) EXPECT_EQ(font.StripFormatting(c.text), c.stripped) << c.text;

  // Measuring and aligning count the digits.
  EXPECT_EQ(font.GetStringWidth("^1AB^0A"), 96);
  font.Render(200, 0, HGETEXT_CENTER, "^1W");
  EXPECT_EQ(TakeGlyphs(hge)[0].x, 145);  // "1W" is 111 wide
}

TEST_F(FormattedTextTest, LinesAndJustification) {
  // The line advance is truncated: trunc(21 x 1.5) = 31.
  font.scale = 1.5f;
  font.Render(0, 0, HGETEXT_LEFT, "A\n^1A");
  auto drawn = TakeGlyphs(hge);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].y, 31);
  font.scale = 1;

  // Width from the stripped first line (63), spaces counted in the raw text,
  // the two inside the tag included: (300 - 63) / 3 / 2 on each side.
  font.justifyWidth = 300;
  font.Render(0, 0, HGETEXT_LEFT, "^[color:RGB:1, 2, 3]A B\nA");
  drawn = TakeGlyphs(hge);
  ASSERT_EQ(TextOf(drawn), "A BA");
  const float extra = (300.0f - 63) / 3 * 0.5f;
  // The drawn space moves right by one share of the extra width, and B moves by a second share on
  // its far side. The last line starts again at the pre width of 1.
  EXPECT_FLOAT_EQ(drawn[1].x, 23 + extra);
  EXPECT_FLOAT_EQ(drawn[2].x, 23 + extra + 10 + extra);
  EXPECT_EQ(drawn[3].x, 1);
}

}  // namespace
