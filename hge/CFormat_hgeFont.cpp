/*
 * Draws and measures colour-tagged text on top of hgeFont. ReadNumber and ReadTriple parse the
 * bracketed RGB tag, and ParseColorTag wraps them. StripFormatting removes tags so widths can be
 * measured on plain text. Render walks the raw text byte by byte, switching colour at tags and
 * handling alignment, line breaks and space stretching.
 */
#include "hge/CFormat_hgeFont.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "hge/ColorRGBA.h"
#include "hge/hgeSprite.h"

namespace {

const uint32_t kDigitColors[9] = {0,        0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF,
                                  0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x000000};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One number as "%d" or "%x" reads it: leading white space, an optional sign
// and, for hexadecimal, an optional 0x; out-of-range values are clamped.
bool ReadNumber(const char*& p, bool hex, uint32_t& value) {
  const char* q = p;
  while (IsSpace(*q)) ++q;
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  // The 0x prefix is skipped only when a hex digit follows it, so "0x" alone reads as 0 and stops
  // at the x.
  if (hex && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && std::isxdigit(static_cast<unsigned char>(q[2])))
    q += 2;
  const char* digits = q;
  unsigned long long v = 0;
  for (;; ++q) {
    int d;
    if (*q >= '0' && *q <= '9')
      d = *q - '0';
    else if (hex && std::isxdigit(static_cast<unsigned char>(*q)))
      d = (*q | 0x20) - 'a' + 10;
    else
      break;
    // Digits are still consumed once the value passes 2^32, but they no longer grow it, so it
    // cannot overflow; for example, "99999999999" ends clamped to 0xFFFFFFFF.
    if (v < 0x100000000ull) v = v * (hex ? 16 : 10) + d;
  }
  if (q == digits) return false;
  if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
  uint32_t u = static_cast<uint32_t>(v);
  // A minus sign wraps the value as unsigned, so "-1" yields 0xFFFFFFFF.
  value = negative ? 0u - u : u;
  // The caller's pointer moves only on success.
  p = q;
  return true;
}

// "[color:RGB:%d, %d, %d" with the pattern's spaces matching any white space.
bool ReadTriple(const char* p, bool hex, uint32_t out[3]) {
  static const char kPrefix[] = "[color:RGB:";
  if (std::strncmp(p, kPrefix, sizeof kPrefix - 1) != 0) return false;
  p += sizeof kPrefix - 1;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (*p != ',') return false;
      ++p;
      while (IsSpace(*p)) ++p;
    }
    if (!ReadNumber(p, hex, out[i])) return false;
  }
  return true;
}

}  // namespace

CFormat_hgeFont::CFormat_hgeFont(const char* filename) : hgeFont(filename, false) {}

size_t CFormat_hgeFont::ParseColorTag(const char* bracket, uint32_t* rgb) {
  uint32_t c[3];
  // Decimal is tried first and hex only if that fails, so "1a" parses as hex 26, while "10" stays
  // decimal 10.
  if (!ReadTriple(bracket, false, c) && !ReadTriple(bracket, true, c)) return 0;
  // The first ']' anywhere after the numbers closes the tag, and everything up to it is consumed.
  const char* close = std::strchr(bracket, ']');
  if (!close) return 0;
  // Components are added, not masked: one above 255 spills over.
  *rgb = c[0] * 65536u + c[1] * 256u + c[2];
  return static_cast<size_t>(close - bracket) + 1;
}

std::string CFormat_hgeFont::StripFormatting(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p != '^') {
      out += *p;
      continue;
    }
    uint32_t rgb;
    if (p[1] == '[') {
      size_t n = ParseColorTag(p + 1, &rgb);
      if (n) {
        // This lands on the ']', and the loop's increment steps past it.
        p += n;
        continue;
      }
      // For a malformed tag the caret is kept, and the '[' is copied on the next pass.
      out += '^';
      continue;
    }
    // A caret at the very end is dropped.
    if (!p[1]) break;
    // Any other caret is dropped; the byte after it stays.
    out += *++p;
  }
  return out;
}

float CFormat_hgeFont::GetStringWidth(const char* text, bool multiline) {
  std::string plain = StripFormatting(text);
  return hgeFont::GetStringWidth(plain.c_str(), multiline);
}

void CFormat_hgeFont::Render(float x, float y, int align, const char* text) {
  const float fScale = scale, fProportion = proportion, fRotation = rotation;
  const float fTracking = tracking, fSpacing = spacing, fHeight = height;
  // Only the horizontal alignment bits are used.
  align &= HGETEXT_HORZMASK;

  auto lineStart = [&](const char* rest) {
    if (align == HGETEXT_RIGHT) return x - GetStringWidth(rest, false);
    if (align == HGETEXT_CENTER) return x - TruncateToInt(GetStringWidth(rest, false) / 2.0f);
    return x;
  };
  auto justify = [&](const char* rest) {
    std::string plain = StripFormatting(rest);
    return JustifyExtra(rest, CalcStringWidth(plain.c_str(), false));
  };
  float penX = lineStart(text);
  float extra = justify(text);
  uint32_t current = color;

  for (const char* p = text; *p; ++p) {
    if (*p == '^') {
      uint32_t rgb;
      if (p[1] >= '0' && p[1] <= '8') {
        int digit = p[1] - '0';
        // Digit 0 restores the font colour, alpha included. The other digits keep the current
        // alpha and replace RGB, so ^8 gives black.
        current = digit == 0 ? color : (current & 0xFF000000u) + kDigitColors[digit];
        ++p;
        continue;
      }
      if (p[1] == '[') {
        size_t n = ParseColorTag(p + 1, &rgb);
        if (n) {
          current = (current & 0xFF000000u) + rgb;
          p += n;
          continue;
        }
        // Not a tag: the caret is drawn like any other character.
      } else if (!p[1]) {
        break;
      } else {
        ++p;  // the caret is skipped, the next byte handled as usual
      }
    }

    if (*p == '\n') {
      // Each line break moves down by the scaled line spacing, then recomputes the start and
      // justification for the rest of the text.
      y += TruncateToInt(fHeight * fScale * fSpacing);
      penX = lineStart(p + 1);
      extra = justify(p + 1);
      continue;
    }
    unsigned char code;
    hgeSprite* g = GlyphFor(static_cast<unsigned char>(*p), &code);
    // A byte with no glyph is skipped without moving the pen.
    if (!g) continue;
    // The extra is added both before and after a space, so each space widens by twice the extra.
    bool stretch = extra > 0 && *p == ' ';
    if (stretch) penX += extra;
    g->SetColor(current);
    penX += pre[code] * fScale * fProportion;
    g->RenderTransformed(penX, y, fRotation, fScale * fProportion, fScale);
    penX += (g->GetWidth() + post[code] + fTracking) * fScale * fProportion;
    if (stretch) penX += extra;
  }
}
