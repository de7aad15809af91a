/*
 * Tests the converters between UTF-8, UTF-16 and UTF-32. Each call takes the addresses of a source
 * cursor and a target cursor, moves both past what it converted and returns a ConversionResult. On
 * failure the source cursor stays at the start of the failing sequence. The cases check the
 * result, how far each cursor moved and the units written.
 */
#include "hge/ConvertUTF.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Utf8To16Case {
  const char* name;
  std::vector<UTF8> in;
  // room is the size of the target buffer in UTF-16 units.
  size_t room;
  ConversionResult result;
  std::vector<UTF16> out;
  size_t consumed;  // source bytes converted before the stop
};

class Utf8To16 : public ::testing::TestWithParam<Utf8To16Case> {};

TEST_P(Utf8To16, ConvertsOrStopsAtTheFailingSequence) {
  const Utf8To16Case& c = GetParam();
  std::vector<UTF16> buffer(c.room, 0);
  const UTF8* source = c.in.data();
  UTF16* target = buffer.data();
  EXPECT_EQ(c.result, ConvertUTF8toUTF16(&source, c.in.data() + c.in.size(), &target,
                                         buffer.data() + buffer.size()));
  // consumed is how far the source cursor moved; the output is what lies between the buffer start
  // and the target cursor.
  EXPECT_EQ(c.consumed, static_cast<size_t>(source - c.in.data()));
  EXPECT_EQ(c.out, std::vector<UTF16>(buffer.data(), target));
}

// A four-byte sequence needs two UTF-16 units, so with room 1 the conversion stops before it with
// nothing consumed. In 'overlong' the 'a' is converted and the cursor stops on the next byte.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8To16,
    ::testing::Values(
        Utf8To16Case{"eacute", {0xC3, 0xA9}, 4, conversionOK, {0x00E9}, 2},
        Utf8To16Case{"pair", {0xF0, 0x9F, 0x98, 0x80}, 4, conversionOK, {0xD83D, 0xDE00}, 4},
        Utf8To16Case{"overlong", {'a', 0xC0, 0x80}, 4, sourceIllegal, {'a'}, 1},
        Utf8To16Case{"cut", {0xE2, 0x82}, 4, sourceExhausted, {}, 0},
        Utf8To16Case{"no room for a pair", {0xF0, 0x9F, 0x98, 0x80}, 1, targetExhausted, {}, 0},
        Utf8To16Case{"encoded surrogate", {0xED, 0xA0, 0x80}, 4, sourceIllegal, {}, 0},
        Utf8To16Case{"above 10FFFF", {0xF4, 0x90, 0x80, 0x80}, 4, sourceIllegal, {}, 0},
        Utf8To16Case{"stray continuation", {0x80}, 4, sourceIllegal, {}, 0}),
    [](const auto& info) {
      // Test names allow only letters, digits and underscores, so 'no room for a pair' becomes
      // no_room_for_a_pair.
      std::string name = info.param.name;
      for (char& ch : name) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(ConvertUTF, LoneLowSurrogateIsIllegalWhenStrictAndEncodedWhenLenient) {
  const UTF16 in[] = {'x', 0xDC00};
  UTF8 out[8];
  const UTF16* source = in;
  UTF8* target = out;
  // Strict mode writes 'x' and stops on the surrogate, leaving each cursor one step in. Lenient
  // mode writes the surrogate as three bytes.
  EXPECT_EQ(sourceIllegal, ConvertUTF16toUTF8(&source, in + 2, &target, out + 8, strictConversion));
  EXPECT_EQ(in + 1, source);
  EXPECT_EQ(out + 1, target);

  source = in;
  target = out;
  EXPECT_EQ(conversionOK, ConvertUTF16toUTF8(&source, in + 2, &target, out + 8, lenientConversion));
  EXPECT_EQ((std::vector<UTF8>{'x', 0xED, 0xB0, 0x80}), std::vector<UTF8>(out, target));
}

TEST(ConvertUTF, HighSurrogateAtTheEndIsSourceExhausted) {
  const UTF16 in[] = {0xD83D};
  UTF8 out[8];
  const UTF16* source = in;
  UTF8* target = out;
  // A high surrogate needs a low one after it, so at the end of input nothing is converted.
  EXPECT_EQ(sourceExhausted, ConvertUTF16toUTF8(&source, in + 1, &target, out + 8, strictConversion));
  EXPECT_EQ(in, source);
}

TEST(ConvertUTF, Utf32AboveTheRangeBecomesReplacementAndIllegal) {
  const UTF32 in[] = {0x110000, 'a'};
  UTF8 out[8];
  const UTF32* source = in;
  UTF8* target = out;
  // The out-of-range unit is written as the three-byte replacement character and 'a' is still
  // converted, yet the result is sourceIllegal.
  EXPECT_EQ(sourceIllegal, ConvertUTF32toUTF8(&source, in + 2, &target, out + 8, strictConversion));
  EXPECT_EQ((std::vector<UTF8>{0xEF, 0xBF, 0xBD, 'a'}), std::vector<UTF8>(out, target));
}

TEST(ConvertUTF, RoundTripsThroughAllThreeForms) {
  const std::vector<UTF8> text = {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80};
  std::vector<UTF32> wide(8);
  const UTF8* s8 = text.data();
  UTF32* t32 = wide.data();
  // The ten bytes form one-, two-, three- and four-byte sequences, giving four UTF-32 units in
  // eight slots.
  ASSERT_EQ(conversionOK, ConvertUTF8toUTF32(&s8, text.data() + text.size(), &t32,
                                             wide.data() + wide.size(), strictConversion));
  EXPECT_EQ((std::vector<UTF32>{'A', 0xE9, 0x20AC, 0x1F600}), std::vector<UTF32>(wide.data(), t32));

  std::vector<UTF8> back(16);
  const UTF32* s32 = wide.data();
  UTF8* t8 = back.data();
  // t32 marks the end of the converted units, so the reverse call reads only those four.
  ASSERT_EQ(conversionOK, ConvertUTF32toUTF8(&s32, t32, &t8, back.data() + back.size(), strictConversion));
  EXPECT_EQ(text, std::vector<UTF8>(back.data(), t8));
}

TEST(ConvertUTF, LegalityOfSingleSequences) {
  const UTF8 legal[] = {0xF4, 0x8F, 0xBF, 0xBF};
  const UTF8 c1[] = {0xC1, 0xBF};
  EXPECT_TRUE(IsLegalUTF8(legal, 4));
  // 0xC1 can only lead an overlong two-byte form, so this sequence is illegal.
  EXPECT_FALSE(IsLegalUTF8(c1, 2));
  // The length comes from the lead byte, which announces four bytes; an end only three bytes in
  // leaves the sequence short.
  EXPECT_FALSE(IsLegalUTF8Sequence(legal, legal + 3));  // runs past the end
  EXPECT_TRUE(IsLegalUTF8Sequence(legal, legal + 4));
}

}  // namespace
