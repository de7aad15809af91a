// Makes one game font: a glyph sheet (PNG, white glyphs with an optional dark
// outline, alpha from coverage) and its "[HGEFONT]" description, for the codes
// 0x20 to 0xFF read as Windows-1252. Glyphs are packed tightly in rows; every
// glyph rectangle is one line high, and the pre and post advances put the
// pen where the font's own metrics say.
//
// Usage: MakeFont <font.ttf> <pixel size> <outline px> <extra advance> <out.fnt>
// The sheet is written beside the description, with the same name and ".png".
#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Windows-1252 0x80-0x9F; 0 where the code page leaves the code unused.
const uint32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t ToUnicode(int code) {
  if (code == 0x7F) return 0;
  return code >= 0x80 && code < 0xA0 ? kHigh[code - 0x80] : uint32_t(code);
}

struct Glyph {
  int code = 0;
  int width = 0;        // rectangle width on the sheet
  int left = 0;         // pre advance
  int advance = 0;      // whole pen advance
  std::vector<uint8_t> coverage;  // width x lineHeight, glyph fill
  std::vector<uint8_t> outline;   // width x lineHeight, dilated coverage
};

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s font.ttf pixelSize outline extraAdvance out.fnt\n", argv[0]);
    return 2;
  }
  const int pixelSize = std::atoi(argv[2]);
  const int border = std::atoi(argv[3]);
  const int extra = std::atoi(argv[4]);
  const std::string fntPath = argv[5];
  const std::string pngPath = fntPath.substr(0, fntPath.rfind('.')) + ".png";

  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face) ||
      FT_Set_Pixel_Sizes(face, 0, pixelSize)) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  const int ascender = int(face->size->metrics.ascender >> 6);
  const int descender = int(-(face->size->metrics.descender >> 6));
  const int lineHeight = ascender + descender + 2 * border + 2;
  const int baseline = border + 1 + ascender;

  std::vector<Glyph> glyphs;
  for (int code = 0x20; code <= 0xFF; ++code) {
    const uint32_t unicode = ToUnicode(code);
    if (!unicode || FT_Load_Char(face, unicode, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph g;
    g.code = code;
    g.advance = int(std::lround(slot->advance.x / 64.0)) + extra;
    g.width = int(bitmap.width) + 2 * border;
    if (g.width < 1) g.width = 1;
    g.left = slot->bitmap_left - border;
    g.coverage.assign(size_t(g.width) * lineHeight, 0);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int y = baseline - slot->bitmap_top + int(row);
      if (y < 0 || y >= lineHeight) continue;
      for (unsigned col = 0; col < bitmap.width; ++col)
        g.coverage[size_t(y) * g.width + border + col] = bitmap.buffer[row * bitmap.pitch + col];
    }
    g.outline = g.coverage;
    if (border > 0) {
      for (int y = 0; y < lineHeight; ++y)
        for (int x = 0; x < g.width; ++x) {
          int best = 0;
          for (int dy = -border; dy <= border; ++dy)
            for (int dx = -border; dx <= border; ++dx) {
              const int sx = x + dx, sy = y + dy;
              if (sx < 0 || sy < 0 || sx >= g.width || sy >= lineHeight) continue;
              if (dx * dx + dy * dy > border * border + border) continue;
              best = std::max<int>(best, g.coverage[size_t(sy) * g.width + sx]);
            }
          g.outline[size_t(y) * g.width + x] = uint8_t(best);
        }
    }
    glyphs.push_back(std::move(g));
  }

  // Pack row by row into the narrowest power-of-two square that holds all.
  int sheet = 128;
  int usedHeight = 0;
  std::vector<std::pair<int, int>> places;
  for (;; sheet *= 2) {
    places.clear();
    int x = 0, y = 0;
    for (const Glyph& g : glyphs) {
      if (x + g.width + 1 > sheet) { x = 0; y += lineHeight + 1; }
      places.emplace_back(x, y);
      x += g.width + 1;
    }
    usedHeight = y + lineHeight;
    if (usedHeight <= sheet) break;
  }
  // The sheet ends one clear row below the last line of glyphs: the empty
  // rest of the square would only cost loading time and memory. The clear row
  // keeps filtered edges as they were, wrapped texture addressing included.
  const int sheetHeight = std::min(sheet, usedHeight + 1);

  std::vector<uint8_t> rgba(size_t(sheet) * sheetHeight * 4, 0);
  std::string description = "[HGEFONT]\nBitmap=" + BaseName(pngPath) + "\n";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    const int gx = places[i].first, gy = places[i].second;
    for (int y = 0; y < lineHeight; ++y)
      for (int x = 0; x < g.width; ++x) {
        const float fill = g.coverage[size_t(y) * g.width + x] / 255.0f;
        const float shape = g.outline[size_t(y) * g.width + x] / 255.0f;
        uint8_t* px = &rgba[(size_t(gy + y) * sheet + size_t(gx + x)) * 4];
        // White fill over a near-black outline: tinting the font colours the fill only.
        const float grey = border > 0 ? 0.12f + 0.88f * (shape > 0 ? fill / shape : 0) : 1.0f;
        px[0] = px[1] = px[2] = uint8_t(std::lround(255 * std::min(1.0f, grey)));
        px[3] = uint8_t(std::lround(255 * (border > 0 ? shape : fill)));
      }
    char line[96];
    std::snprintf(line, sizeof line, "Char=%02X,%d,%d,%d,%d,%d,%d\n", g.code, gx, gy, g.width, lineHeight, g.left,
                  g.advance - g.left - g.width);
    description += line;
  }

  stbi_write_png_compression_level = 9;
  if (!stbi_write_png(pngPath.c_str(), sheet, sheetHeight, 4, rgba.data(), sheet * 4)) {
    std::fprintf(stderr, "cannot write %s\n", pngPath.c_str());
    return 1;
  }
  FILE* out = std::fopen(fntPath.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", fntPath.c_str());
    return 1;
  }
  std::fwrite(description.data(), 1, description.size(), out);
  std::fclose(out);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
