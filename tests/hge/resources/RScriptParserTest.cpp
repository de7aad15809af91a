/*
 * Tests the tokenizer the script reader runs on. GetToken advances and returns a type; TokenType,
 * TokenText and Line describe the current token. TokenAsInt, TokenAsFloat, TokenAsBool and GetHex
 * convert the current token's text. PutBack makes the next GetToken return the same token again,
 * and ScriptError logs the script name, the line and the quoted token. Each test first builds a
 * ResourceKernel, which the parsers log through and take references from.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "resources/RScriptParser.h"
#include "tests/hge/resources/ResourceTestKernel.h"

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

// Collects type and text pairs up to TTEND, which is left out of the result.
Tokens ReadAll(RScriptParser& sp) {
  Tokens tokens;
  while (sp.GetToken() != TTEND) tokens.emplace_back(sp.TokenType(), sp.TokenText());
  return tokens;
}

struct TokenCase {
  const char* text;
  Tokens tokens;
  int lastLine;
};

TEST(RScriptParser, TokenizesTheScriptForms) {
  resource_test::ResourceKernel kernel;
  const TokenCase cases[] = {
      {"; only a comment\r\n\n   ; and another", {}, 3},
      {"; comment\nSprite", {{TTRES_SPRITE, "Sprite"}}, 2},
      // Quoted text has no escapes and ends at a quote or a line break; the
      // line break it consumes is not counted.
      {"\"a b\" \"open\nX \"\"", {{TTSTRING, "a b"}, {TTSTRING, "open"}, {TTSTRING, "X"}, {TTSTRING, ""}}, 1},
      {"-5 .5 1.2.3 7,", {{TTNUMBER, "-5"}, {TTNUMBER, ".5"}, {TTNUMBER, "1.2.3"}, {TTNUMBER, "7"}, {TTCOMMA, ","}}, 1},
      // Colours: one token whether they start with a digit or a letter.
      {"00FFFFFF 80FF0000 FF00FF00 12abc", {{TTSTRING, "00FFFFFF"}, {TTSTRING, "80FF0000"}, {TTSTRING, "FF00FF00"}, {TTSTRING, "12abc"}}, 1},
      // Keywords match as prefixes, case-sensitively.
      {"Spritefoo texture_bg False", {{TTRES_SPRITE, "Sprite"}, {TTSTRING, "foo"}, {TTPAR_TEXTURE, "texture"}, {TTSTRING, "_bg"}, {TTSTRING, "False"}}, 1},
      {"ALPHA ALPHABLEND NOZWRITE true false", {{TTCON_ALPHA, "ALPHA"}, {TTCON_ALPHABLND, "ALPHABLEND"}, {TTCON_NOZWRITE, "NOZWRITE"}, {TTBOOL, "true"}, {TTBOOL, "false"}}, 1},
      // Names end at white space and at , : = { } but not at ';'.
      {"a,b:c=d{e}f g.png;note", {{TTSTRING, "a"}, {TTCOMMA, ","}, {TTSTRING, "b"}, {TTSEPARATOR, ":"}, {TTSTRING, "c"}, {TTEQUALS, "="}, {TTSTRING, "d"}, {TTOPENBLOCK, "{"}, {TTSTRING, "e"}, {TTCLOSEBLOCK, "}"}, {TTSTRING, "f"}, {TTSTRING, "g.png;note"}}, 1},
      {"x\n\n\ty\r\n", {{TTSTRING, "x"}, {TTSTRING, "y"}}, 4},
  };
  for (const TokenCase& c : cases) {
    RScriptParser sp("t.res", c.text);
    EXPECT_EQ(ReadAll(sp), c.tokens) << c.text;
    EXPECT_EQ(sp.Line(), c.lastLine) << c.text;
    EXPECT_EQ(sp.TokenType(), TTEND);
    EXPECT_EQ(sp.GetToken(), TTEND) << "the end repeats";
  }
}

TEST(RScriptParser, ConvertsTokenValues) {
  resource_test::ResourceKernel kernel;
  struct NumberCase {
    const char* text;
    int asInt;
    float asFloat;
    bool asBool;
  };
  // Integer and float reading stop at the first character that isn't part of a number, so 80ff0000
  // reads as 80. 99999999999 saturates as an int but not as a float, and 'Tx' reads as true just
  // as 'true' does.
  const NumberCase numbers[] = {
      {"80ff0000", 80, 80.0f, false},
      {"-12.75", -12, -12.75f, false},
      {"99999999999", 2147483647, 99999999999.0f, false},  // beyond int: saturates
      {"true", 0, 0.0f, true},
      {"Tx", 0, 0.0f, true},
  };
  for (const NumberCase& c : numbers) {
    RScriptParser sp("t.res", c.text);
    sp.GetToken();
    EXPECT_EQ(sp.TokenAsInt(), c.asInt) << c.text;
    EXPECT_FLOAT_EQ(sp.TokenAsFloat(), c.asFloat) << c.text;
    EXPECT_EQ(sp.TokenAsBool(), c.asBool) << c.text;
  }
  // Hexadecimal without a prefix; letters past F count as F.
  const std::pair<const char*, uint32_t> hex[] = {
      {"FFFFFFFF", 0xFFFFFFFFu}, {"80ff0000", 0x80FF0000u}, {"00FFFFFF", 0x00FFFFFFu}, {"Tx", 0xFFu}, {"1FFFFFFFF", 0xFFFFFFFFu}};
  // The nine digits of 1FFFFFFFF give 0xFFFFFFFF.
  for (const auto& c : hex) {
    RScriptParser sp("t.res", c.first);
    sp.GetToken();
    EXPECT_EQ(sp.GetHex(), c.second) << c.first;
  }
}

TEST(RScriptParser, PutBackRereadsTheWholeToken) {
  resource_test::ResourceKernel kernel;
  RScriptParser sp("t.res", "  \"a b\" name 12");
  for (const char* expected : {"a b", "name", "12"}) {
    sp.GetToken();
    // PutBack after the quoted token rereads it whole, space included.
    sp.PutBack();
    sp.GetToken();
    EXPECT_EQ(sp.TokenText(), expected);
  }
}

TEST(RScriptParser, ErrorsNameTheScriptLineAndToken) {
  resource_test::ResourceKernel kernel;
  {
    RScriptParser sp("data\\Resource\\main.res", "\n\nbad");
    sp.GetToken();
    sp.ScriptError("Unsupported value ", ".");
    sp.GetToken();
    sp.ScriptError("'}' missed, ", " encountered.");
    // A token far longer than a script line holds stays whole.
    const std::string longName(5000, 'n');
    RScriptParser longer("t.res", longName.c_str());
    longer.GetToken();
    EXPECT_EQ(longer.TokenText(), longName);
  }
  EXPECT_EQ(kernel.log, (std::vector<std::string>{
                            "data\\Resource\\main.res, line 3: Unsupported value 'bad'.",
                            "data\\Resource\\main.res, line 3: '}' missed, '<EOF>' encountered.",
                        }));
  EXPECT_EQ(kernel.references, 0) << "each parser gives its kernel reference back";
}

}  // namespace
