#pragma once
#include <string>

#include "hge/hgeFont.h"

// A bitmap font whose texts carry colour tags: a caret followed by a digit
// 0-8 picks one of nine colours, a caret followed by "[color:RGB:r, g, b]"
// any colour. Tags take no room when drawn; the stripped text used for
// measuring keeps the digit of a digit tag, as laid-out texts expect.
class CFormat_hgeFont : public hgeFont {
 public:
  explicit CFormat_hgeFont(const char* filename);

  void Render(float x, float y, int align, const char* text) override;
  float GetStringWidth(const char* text, bool multiline = true) override;
  virtual std::string StripFormatting(const char* text);

  // Length of a well-formed bracketed tag starting at the "[" (through its
  // "]"), with its colour in rgb; 0 when the text there is not such a tag.
  static size_t ParseColorTag(const char* bracket, uint32_t* rgb);
};
