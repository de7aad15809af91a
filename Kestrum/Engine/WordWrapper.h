#pragma once
#include <string>
#include <vector>

#include "Kestrum/Engine/GrowingTextWidth.h"

namespace Kestrum {

// Lays the words of a text (the pieces between its spaces; empty pieces
// are dropped, except the last, which is always a word) into lines, and the
// lines into boxes. A line takes words while it, a space and the next word
// measure less than the box's width (the space counts on an empty line too);
// a word too wide even for an empty line stands alone on its line. A box
// takes lines while their height stays under the box's height.
//
// The text may come in parts: the boxes are those of the whole text so far,
// and each part costs only its own length, so a text that grows part by part
// is measured once.
class WordWrapper {
 public:
  struct Box {
    const hgeFont* font;  // set up for measuring while the wrapper lives
    float width;
    float height;
    float lineHeight;
    float screenScale;  // widths are the font's widths times this
  };

  // Without `keepText` the wrapper only counts boxes: copying it costs the
  // same whatever the text's length.
  WordWrapper(const Box& box, bool keepText);

  void Add(const std::string& part);
  // Whether the text so far fills one box at most.
  bool FitsOneBox() const;
  // The boxes of the text so far (at least one), each its lines joined by
  // single spaces; kept text only.
  std::vector<std::string> Boxes() const;

 private:
  bool Fits(const GrowingTextWidth& candidate) const;
  void StartWord();
  void AddToWord(char c);
  void PlaceWord();
  void EndLine();
  void Finish();

  Box mBox;
  bool mKeepText;
  size_t mClosedBoxes = 0;
  size_t mLinesInBox = 0;
  // The open line.
  GrowingTextWidth mLine;
  bool mLineHasWords = false;
  // The word being read, measured three ways from its start: after the open
  // line and a space, after a space on an empty line, and alone.
  GrowingTextWidth mOnLine, mOnEmptyLine, mAlone;
  bool mWordEmpty = true;
  // Kept text only.
  std::string mWord, mLineText;
  std::vector<std::string> mLines, mBoxes;
};

}  // namespace Kestrum
