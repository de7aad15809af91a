#pragma once
#include <string>

#include "hge/hgeFont.h"

namespace Kestrum {

// The width hgeFont::CalcStringWidth(text, true) gives a text, built up as
// the text grows, so that wrapping measures each word once or twice instead
// of its whole line again for every word added.
class GrowingTextWidth {
 public:
  explicit GrowingTextWidth(const hgeFont& font) : mFont(&font) {}

  void Add(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      if (mLine > mWidest) mWidest = mLine;
      mLine = 0;
      mAfterBreak = true;
    } else if (!(mAfterBreak && byte == '\r')) {
      mAfterBreak = false;
      mFont->AddAdvance(byte, &mLine);
    }
  }
  void Add(const std::string& text) {
    for (char c : text) Add(c);
  }
  float Width() const {
    const float widest = mLine > mWidest ? mLine : mWidest;
    return widest * mFont->scale * mFont->proportion;
  }

 private:
  const hgeFont* mFont;
  float mWidest = 0;
  float mLine = 0;
  bool mAfterBreak = false;  // the line breaks' "\r" is skipped
};

}  // namespace Kestrum
