#pragma once
// A font description written by the tests: every printable byte but 'Z' and
// 'z' has a glyph 16 texels apart on the sheet, so a drawn quad tells which
// byte it shows. Most glyphs are 10 wide with no advances; a few differ.
#include <cmath>
#include <cstdio>
#include <string>

#include "RecordingHGE.h"

namespace drawtest {

inline std::string CharLine(int code, int w, int h, int pre, int post) {
  char line[64];
  std::snprintf(line, sizeof line, "Char=%X,%d,0,%d,%d,%d,%d", code, code * 16, w, h, pre, post);
  return line;
}

// Advances (pre + w + post): ' ' 10, 'A' 23, 'B' 30, 'W' 101, '?' 10,
// everything else 10. The tallest glyph ('B') is 21.
inline std::string TestFontText(const std::string& bitmap = "Bitmap = sheet.png") {
  std::string text = "[HGEFONT]\r\n" + bitmap + "\r\n";
  for (int c = 32; c < 127; ++c) {
    if (c == 'Z' || c == 'z') continue;
    int w = 10, h = 20, pre = 0, post = 0;
    if (c == 'A') w = 20, pre = 1, post = 2;
    if (c == 'B') w = 30, h = 21;
    if (c == 'W') w = 101;
    if (c == '?') w = 8, pre = 1, post = 1;
    text += CharLine(c, w, h, pre, post) + "\n";
  }
  return text;
}

// Installs the test font as "data/Font/test.fnt" with its sheet.
inline const char* AddTestFont(RecordingHGE& hge) {
  hge.AddFile("data/Font/test.fnt", TestFontText());
  hge.AddFile("data/Font/sheet.png", "");
  return "data/Font/test.fnt";
}

struct DrawnGlyph {
  char chr;
  float x, y;  // top-left corner of the drawn quad
  uint32_t color;
};

// The glyphs drawn since the last call, in order.
inline std::vector<DrawnGlyph> TakeGlyphs(RecordingHGE& hge) {
  std::vector<DrawnGlyph> out;
  for (const TexturedQuad& q : hge.quads)
    out.push_back({static_cast<char>(std::lround(q.v[0].tx * 256 / 16)), q.v[0].x, q.v[0].y,
                   q.v[0].color});
  hge.quads.clear();
  return out;
}

inline std::string TextOf(const std::vector<DrawnGlyph>& glyphs) {
  std::string s;
  for (const DrawnGlyph& g : glyphs) s += g.chr;
  return s;
}

}  // namespace drawtest
