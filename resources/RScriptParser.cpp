/*
 * Turns one script text into tokens on demand. GetToken skips blanks and ';' comments, then reads
 * a quoted string, a number or colour, a keyword from the table, or a bare name, keeping its
 * class, text and start so PutBack can rewind one token. Values are read from the current token
 * through TokenAsInt, TokenAsFloat, TokenAsBool and GetHex. ScriptError writes to the log through
 * the engine reference held for the parser's life.
 */
#include "resources/RScriptParser.h"

#include <cstring>

#include "platform/NumberText.h"

namespace {

struct Keyword {
  int code;
  const char* word;
};

// Searched in this order; the first keyword the text starts with wins.
const Keyword kKeywords[] = {
    {TTEQUALS, "="},
    {TTSEPARATOR, ":"},
    {TTCOMMA, ","},
    {TTOPENBLOCK, "{"},
    {TTCLOSEBLOCK, "}"},
    {TTBOOL, "true"},
    {TTBOOL, "false"},

    {TTRES_INCLUDE, "Include"},
    {TTRES_RESOURCE, "Resource"},
    {TTRES_TEXTURE, "Texture"},
    {TTRES_SOUND, "Sound"},
    {TTRES_MUSIC, "Music"},
    {TTRES_STREAM, "Stream"},
    {TTRES_TARGET, "Target"},
    {TTRES_SPRITE, "Sprite"},
    {TTRES_ANIMATION, "Animation"},
    {TTRES_FONT, "Font"},
    {TTRES_PARTICLE, "Particle"},
    {TTRES_DISTORTION, "Distortion"},
    {TTRES_STRTABLE, "StringTable"},

    {TTPAR_FILENAME, "filename"},
    {TTPAR_RESGROUP, "resgroup"},
    {TTPAR_MIPMAP, "mipmap"},
    {TTPAR_AMPLIFY, "amplify"},
    {TTPAR_SIZE, "size"},
    {TTPAR_ZBUFFER, "zbuffer"},
    {TTPAR_TEXTURE, "texture"},
    {TTPAR_RECT, "rect"},
    {TTPAR_HOTSPOT, "hotspot"},
    {TTPAR_BLENDMODE, "blendmode"},
    {TTPAR_COLOR, "color"},
    {TTPAR_ZORDER, "zorder"},
    {TTPAR_FLIP, "flip"},
    {TTPAR_SCALE, "scale"},
    {TTPAR_PROPORTION, "proportion"},
    {TTPAR_ROTATION, "rotation"},
    {TTPAR_FRAMES, "frames"},
    {TTPAR_FPS, "fps"},
    {TTPAR_MODE, "mode"},
    {TTPAR_TRACKING, "tracking"},
    {TTPAR_SPACING, "spacing"},
    {TTPAR_SPRITE, "sprite"},
    {TTPAR_MESH, "mesh"},

    {TTCON_COLORMUL, "COLORMUL"},
    {TTCON_COLORADD, "COLORADD"},
    {TTCON_ALPHABLND, "ALPHABLEND"},
    {TTCON_ALPHAADD, "ALPHAADD"},
    {TTCON_ZWRITE, "ZWRITE"},
    {TTCON_NOZWRITE, "NOZWRITE"},
    {TTCON_FORWARD, "FORWARD"},
    {TTCON_REVERSE, "REVERSE"},
    {TTCON_PINGPONG, "PINGPONG"},
    {TTCON_NOPINGPONG, "NOPINGPONG"},
    {TTCON_LOOP, "LOOP"},
    {TTCON_NOLOOP, "NOLOOP"},
    {TTCON_CIRCLE, "CIRCLE"},
    {TTCON_RECT, "RECT"},
    {TTCON_ALPHA, "ALPHA"},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Characters that end a bare name: the end of text, blanks, and the punctuation that forms its own
// tokens.
bool EndsName(char c) {
  switch (c) {
    case '\0':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case ',':
    case ':':
    case '=':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

}  // namespace

// A null script reads as empty text; the engine reference is released in the destructor.
RScriptParser::RScriptParser(const std::string& name, const char* script)
    : text(script ? script : ""), scriptName(name), hge(CreateEngine(ENGINE_VERSION)) {}

RScriptParser::~RScriptParser() {
  if (hge) hge->Release();
}

int RScriptParser::GetToken() {
  // text is a C string: an embedded zero ends the script as the end does.
  const char* s = text.c_str();
  // Blanks and ';' comments running to the end of the line are skipped in turn until a token
  // character appears; only line feeds advance line.
  for (;;) {
    while (s[position] == ' ' || s[position] == '\t' || s[position] == '\r' || s[position] == '\n') {
      if (s[position] == '\n') ++line;
      ++position;
    }
    if (s[position] != ';') break;
    while (s[position] && s[position] != '\r' && s[position] != '\n') ++position;
  }

  // tokenStart is set after the blanks, so PutBack rewinds to the token itself and the lines
  // already counted stay right.
  tokenStart = position;
  const char c = s[position];
  if (!c) {
    tokenText.clear();
    return tokenType = TTEND;
  }

  if (c == '"') {
    size_t end = position + 1;
    while (s[end] && s[end] != '"' && s[end] != '\r' && s[end] != '\n') ++end;
    tokenText.assign(s + position + 1, end - position - 1);
    // The character that ended the string is consumed; a line feed so
    // consumed is not counted.
    position = s[end] ? end + 1 : end;
    return tokenType = TTSTRING;
  }

  // A leading '-' or '.' also starts a number; since 'e' is a hex letter, "1e5" becomes a string
  // while "-2.5" is a number.
  if (IsDigit(c) || c == '-' || c == '.') {
    // A number that runs on into hexadecimal letters is one colour token,
    // digits after the letters included ("80FF0000").
    size_t end = position;
    bool letters = false;
    while (IsDigit(s[end]) || s[end] == '.' || s[end] == '-' || IsHexLetter(s[end])) {
      if (IsHexLetter(s[end])) letters = true;
      ++end;
    }
    tokenText.assign(s + position, end - position);
    position = end;
    return tokenType = letters ? TTSTRING : TTNUMBER;
  }

  // Keywords are tried before bare names, so "Fonts" reads as Font followed by the name "s".
  if (MatchKeyword()) return tokenType;

  size_t end = position;
  while (!EndsName(s[end])) ++end;
  tokenText.assign(s + position, end - position);
  position = end;
  return tokenType = TTSTRING;
}

// Matching is by prefix and case-sensitive, with no check on the next character, so table order
// matters: ALPHABLEND and ALPHAADD precede ALPHA, which would otherwise take their first five
// letters.
bool RScriptParser::MatchKeyword() {
  const char* at = text.c_str() + position;
  for (const Keyword& k : kKeywords) {
    const size_t n = std::strlen(k.word);
    if (std::strncmp(at, k.word, n) == 0) {
      tokenText = k.word;
      position += n;
      tokenType = k.code;
      return true;
    }
  }
  return false;
}

void RScriptParser::PutBack() { position = tokenStart; }

int RScriptParser::TokenAsInt() const { return ParseLeadingInt(tokenText); }

float RScriptParser::TokenAsFloat() const { return static_cast<float>(ParseLeadingDouble(tokenText)); }

// Only the first letter counts: "true" and "T" give true, anything else or empty gives false.
bool RScriptParser::TokenAsBool() const { return !tokenText.empty() && (tokenText[0] == 't' || tokenText[0] == 'T'); }

// Lowercase letters drop by 39 and uppercase by 7, both landing 'a' and 'A' just past '9' before
// the '0' offset; "FF" gives 15 * 16 + 15 = 255, and a digit above 15 is capped at 15.
uint32_t RScriptParser::GetHex() const {
  uint32_t value = 0;
  for (unsigned char ch : tokenText) {
    int c = ch;
    if (c > 96) c -= 39;
    if (c > 64) c -= 7;
    c -= 48;
    if (c > 15) c = 15;
    value = value * 16u + static_cast<uint32_t>(c);
  }
  return value;
}

void RScriptParser::ScriptError(const char* prefix, const char* suffix) const {
  if (!hge) return;
  // The current token is shown, "<EOF>" when its text is empty, so callers report after reading
  // the offending token.
  hge->WriteLogLine("%s, line %d: %s'%s'%s", scriptName.c_str(), line, prefix,
                    tokenText.empty() ? "<EOF>" : tokenText.c_str(), suffix);
}
