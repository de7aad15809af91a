// Makes the built-in console font "SystemFont": a 512 x 512 sheet of white
// glyphs (alpha from coverage) in cells 16 wide and 32 high, 32 cells a row,
// for the codes 0x20 to 0xFF read as Windows-1252, and its "[HGEFONT]"
// description without a Bitmap line. Both are written into one C++ source.
//
// Usage: MakeSystemFont <font.ttf> <output.cpp>   (see make-system-font.sh)
#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kSheet = 512;
const int kCellW = 16;
const int kCellH = 32;
const int kPixelSize = 26;

// Windows-1252 0x80-0x9F; 0 where the code page leaves the code unused.
const uint32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// 0x7F is a control code: its cell stays empty.
uint32_t ToUnicode(int code) {
  if (code == 0x7F) return 0;
  return code >= 0x80 && code < 0xA0 ? kHigh[code - 0x80] : uint32_t(code);
}

// The baseline in a cell: the ink of every glyph, from the highest accent
// to the lowest descender (the underscore's), lies inside the cell, centred,
// so that no glyph is cut at the cell's top or bottom.
int CellBaseline(FT_Face face) {
  int above = 0, below = 0;
  for (int code = 0x20; code <= 0xFF; ++code) {
    const uint32_t unicode = ToUnicode(code);
    if (!unicode || FT_Load_Char(face, unicode, FT_LOAD_RENDER) || face->glyph->bitmap.rows == 0) continue;
    above = std::max(above, face->glyph->bitmap_top);
    below = std::max(below, int(face->glyph->bitmap.rows) - face->glyph->bitmap_top);
  }
  return (kCellH - above - below) / 2 + above;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s font.ttf output.cpp\n", argv[0]);
    return 2;
  }
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face) ||
      FT_Set_Pixel_Sizes(face, 0, kPixelSize)) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  const int baseline = CellBaseline(face);

  std::vector<unsigned char> rgba(kSheet * kSheet * 4, 0);
  std::string description = "[HGEFONT]\n";
  for (int code = 0x20; code <= 0xFF; ++code) {
    const int index = code - 0x20;
    const int cellX = (index % 32) * kCellW;
    const int cellY = (index / 32) * kCellH;
    char line[64];
    std::snprintf(line, sizeof line, "Char=%02X,%d,%d,%d,%d,-1,-1\n", code, cellX, cellY, kCellW, kCellH);
    description += line;

    const uint32_t unicode = ToUnicode(code);
    if (!unicode || FT_Load_Char(face, unicode, FT_LOAD_RENDER)) continue;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int left = cellX + face->glyph->bitmap_left;
    const int top = cellY + baseline - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int x = left + int(col);
        const int y = top + int(row);
        if (x < cellX || x >= cellX + kCellW || y < cellY || y >= cellY + kCellH) continue;
        unsigned char* px = &rgba[(size_t(y) * kSheet + size_t(x)) * 4];
        px[0] = px[1] = px[2] = 255;
        px[3] = bitmap.buffer[row * bitmap.pitch + col];
      }
    }
  }

  std::vector<unsigned char> png;
  stbi_write_png_compression_level = 9;
  if (!stbi_write_png_to_func(AppendBytes, &png, kSheet, kSheet, 4, rgba.data(), kSheet * 4)) {
    std::fprintf(stderr, "cannot encode the sheet\n");
    return 1;
  }

  FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(out,
               "// Made by tools/make-system-font.sh from DejaVu Sans Mono; do not edit.\n"
               "#include \"resources/SystemFontData.h\"\n\n"
               "const unsigned char kSystemFontImage[] = {");
  for (size_t i = 0; i < png.size(); ++i) std::fprintf(out, "%s0x%02x,", i % 16 ? " " : "\n    ", png[i]);
  std::fprintf(out, "\n};\nconst unsigned kSystemFontImageSize = sizeof(kSystemFontImage);\n\n");
  std::fprintf(out, "const char kSystemFontDescription[] =");
  size_t start = 0;
  while (start < description.size()) {
    const size_t end = description.find('\n', start);
    std::fprintf(out, "\n    \"%s\\n\"", description.substr(start, end - start).c_str());
    start = end + 1;
  }
  std::fprintf(out, ";\nconst unsigned kSystemFontDescriptionSize = sizeof(kSystemFontDescription) - 1;\n");
  std::fclose(out);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
