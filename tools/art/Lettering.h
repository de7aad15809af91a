// Draws a line of text into a canvas with FreeType (titles and logos).
#pragma once

#include "Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace art {

class Lettering {
 public:
  // FreeType is set up once per Lettering object. Each Measure or Draw call opens its font file
  // anew and releases it before returning.
  explicit Lettering(const std::string& fontFolder) : folder_(fontFolder) { FT_Init_FreeType(&lib_); }
  ~Lettering() { FT_Done_FreeType(lib_); }

  // Width in pixels of text set in the font at that size.
  float Measure(const std::string& font, int size, const std::string& text) {
    FT_Face face = Open(font, size);
    if (!face) return 0;
    float w = 0;
    for (unsigned char ch : text)
      if (!FT_Load_Char(face, ch, FT_LOAD_DEFAULT)) w += face->glyph->advance.x / 64.0f;
    FT_Done_Face(face);
    return w;
  }

  // Text centred on cx with its baseline at y; outline > 0 draws a dark rim first.
  void Centered(Canvas& c, const std::string& font, int size, float cx, float y, const std::string& text,
                const Paint& paint, int outline = 0, Rgba rim = Hex(0x0b0d1a)) {
    // The pen starts half the measured width left of cx. With outline 2 the rim is drawn at the 13
    // offsets that lie within a disc of radius 2, before the text itself.
    const float x = cx - Measure(font, size, text) / 2;
    if (outline > 0)
      for (int dy = -outline; dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx)
          if (dx * dx + dy * dy <= outline * outline) Draw(c, font, size, x + dx, y + dy, text, Solid(rim));
    Draw(c, font, size, x, y, text, paint);
  }

  void Draw(Canvas& c, const std::string& font, int size, float x, float y, const std::string& text,
            const Paint& paint) {
    FT_Face face = Open(font, size);
    if (!face) return;
    float pen = x;
    for (unsigned char ch : text) {
      if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
      const FT_Bitmap& bm = face->glyph->bitmap;
      // The bitmap's top row sits bitmap_top pixels above the baseline y. The pen is truncated to
      // a whole pixel for each glyph, while the fractional advance still adds up along the line.
      const int left = int(pen) + face->glyph->bitmap_left, top = int(y) - face->glyph->bitmap_top;
      for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col) {
          // Glyph coverage from the 8-bit grey bitmap scales the paint's alpha. The paint is
          // sampled at each covered pixel's centre, so gradients follow canvas coordinates.
          const float cover = bm.buffer[row * bm.pitch + col] / 255.0f;
          if (cover <= 0) continue;
          Rgba k = paint(left + col + 0.5f, top + row + 0.5f);
          k.a *= cover;
          c.Blend(left + int(col), top + int(row), k);
        }
      pen += face->glyph->advance.x / 64.0f;
    }
    FT_Done_Face(face);
  }

 private:
  // Returns nullptr when the file under the font folder cannot be opened. Otherwise the caller
  // owns the face and must pass it to FT_Done_Face.
  FT_Face Open(const std::string& font, int size) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib_, (folder_ + "/" + font).c_str(), 0, &face)) return nullptr;
    FT_Set_Pixel_Sizes(face, 0, size);
    return face;
  }
  std::string folder_;
  FT_Library lib_ = nullptr;
};

}  // namespace art
