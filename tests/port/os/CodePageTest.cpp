/*
 * Checks conversion between text in two Windows code pages and UTF-8, in both directions. Text
 * that is unmappable or malformed turns into question marks, and a single code point with no byte
 * in the page converts to 0. The one-argument CodePageToUtf8 uses a page chosen by SetCodePage,
 * which is process-wide state; every other test passes its page explicitly, so the order in which
 * tests run does not change their results.
 */
#include "port/os/CodePage.h"

#include <gtest/gtest.h>

namespace port::os {
namespace {

// One code-page byte string and the UTF-8 it must match, in both directions.
struct Case {
  CodePage page;
  std::string bytes;
  std::string utf8;
};

TEST(CodePageTest, RoundTripsBothWays) {
  const Case cases[] = {
      {CodePage::Windows1252, "plain ASCII", "plain ASCII"},
      {CodePage::Windows1252, "\x80 \x99 \xE9\xFF", "\xE2\x82\xAC \xE2\x84\xA2 \xC3\xA9\xC3\xBF"},
      {CodePage::Windows1252, "\x8A\x9F", "\xC5\xA0\xC5\xB8"},  // S caron, Y diaeresis
      {CodePage::Windows1252, "\x81", "\xC2\x81"},            // undefined byte kept as C1
      {CodePage::Windows1251, "\xC0\xFF", "\xD0\x90\xD1\x8F"},  // Cyrillic A, ya
      {CodePage::Windows1251, "\xA8\xB8\x88", "\xD0\x81\xD1\x91\xE2\x82\xAC"},
      {CodePage::Windows1251, "\xB9", "\xE2\x84\x96"},  // numero sign
  };
  // Each case is checked both ways, so every byte listed must map to exactly one character and
  // back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(CodePageToUtf8(c.bytes, c.page), c.utf8);
    EXPECT_EQ(Utf8ToCodePage(c.utf8, c.page), c.bytes);
  }
}

TEST(CodePageTest, UnmappableAndBrokenTextBecomesQuestionMarks) {
  const struct {
    CodePage page;
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {CodePage::Windows1252, "\xD0\x90x", "?x"},            // Cyrillic in 1252
      {CodePage::Windows1251, "\xC3\xA9", "?"},              // e acute in 1251
      {CodePage::Windows1252, "\xF0\x9F\x98\x80!", "?!"},    // emoji
      {CodePage::Windows1252, "a\xC3", "a?"},                // cut sequence
      {CodePage::Windows1252, "\xC0\xAF", "??"},             // overlong '/'
      {CodePage::Windows1252, "\xED\xA0\x80", "???"},        // surrogate
      {CodePage::Windows1252, "\xFF", "?"},
  };
  // From these cases, a well-formed character the page lacks, even a four-byte one, gives a single
  // '?'. Malformed input gives one '?' per byte: an overlong form gives two, a surrogate gives
  // three, and a cut sequence gives one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToCodePage(c.utf8, c.page), c.bytes);
  }
}

// The single-character form returns 0 instead of '?' when the page has no byte for the character.
// FirstCodePoint decodes only the leading UTF-8 sequence and returns 0 when that starts with a
// stray continuation byte.
TEST(CodePageTest, TypedCharacterWithoutByteIsZero) {
  EXPECT_EQ(CodePointToCodePage(0x20AC, CodePage::Windows1252), 0x80);
  EXPECT_EQ(CodePointToCodePage(0x0410, CodePage::Windows1252), 0);
  EXPECT_EQ(CodePointToCodePage(0x0410, CodePage::Windows1251), 0xC0);
  EXPECT_EQ(FirstCodePoint("\xE2\x82\xAC" "abc"), 0x20ACu);
  EXPECT_EQ(FirstCodePoint("\x80"), 0u);
}

// The same byte 0xC0 gives different UTF-8 under each default page. Setting Windows1252 last
// leaves that page as the process default.
TEST(CodePageTest, SettingChoosesTheDefault) {
  SetCodePage(CodePage::Windows1251);
  EXPECT_EQ(CodePageToUtf8("\xC0"), "\xD0\x90");
  SetCodePage(CodePage::Windows1252);
  EXPECT_EQ(CodePageToUtf8("\xC0"), "\xC3\x80");
}

}  // namespace
}  // namespace port::os
