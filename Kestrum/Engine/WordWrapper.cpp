/*
 * Wraps text for a box by tracking widths, not by measuring again. Add splits the incoming parts
 * into words at spaces. PlaceWord then puts each word on the open line, on a fresh line, or alone,
 * and EndLine closes lines and, when they fill a box, boxes. FitsOneBox and Boxes finish a copy of
 * the wrapper, so questions can be asked between Add calls without closing the last word.
 */
#include "Kestrum/Engine/WordWrapper.h"

namespace Kestrum {

namespace {

// Joins the pieces with single spaces; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& pieces) {
  std::string text;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += ' ';
    text += pieces[i];
  }
  return text;
}

}  // namespace

// All four width measures need the font when they are built. StartWord then primes them for the
// first word.
WordWrapper::WordWrapper(const Box& box, bool keepText)
    : mBox(box),
      mKeepText(keepText),
      mLine(*box.font),
      mOnLine(*box.font),
      mOnEmptyLine(*box.font),
      mAlone(*box.font) {
  StartWord();
}

// A space ends only a non-empty word, so runs of spaces add nothing. Every other character,
// including a line feed, joins the word.
void WordWrapper::Add(const std::string& part) {
  for (char c : part) {
    if (c != ' ') {
      AddToWord(c);
    } else if (!mWordEmpty) {
      PlaceWord();
      StartWord();
    }
  }
}

bool WordWrapper::FitsOneBox() const {
  // The wrapper is finished on a copy, so the open word stays open for later parts.
  WordWrapper finished = *this;
  finished.Finish();
  return finished.mClosedBoxes == 0;
}

std::vector<std::string> WordWrapper::Boxes() const {
  WordWrapper finished = *this;
  finished.Finish();
  // Finish leaves the last box's lines in mLines, so they are pushed here. That is why the result
  // always holds at least one box.
  finished.mBoxes.push_back(Join(finished.mLines));
  return finished.mBoxes;
}

bool WordWrapper::Fits(const GrowingTextWidth& candidate) const {
  // The comparison is strict, so a line exactly as wide as the box does not fit.
  return candidate.Width() * mBox.screenScale < mBox.width;
}

void WordWrapper::StartWord() {
  const GrowingTextWidth empty(*mBox.font);
  // mOnLine starts as the open line plus a space, mOnEmptyLine as just a space, and mAlone as
  // nothing. Each character then grows all three.
  mOnLine = mLine;
  mOnLine.Add(' ');
  mOnEmptyLine = empty;
  mOnEmptyLine.Add(' ');
  mAlone = empty;
  mWordEmpty = true;
  mWord.clear();
}

void WordWrapper::AddToWord(char c) {
  mOnLine.Add(c);
  mOnEmptyLine.Add(c);
  mAlone.Add(c);
  mWordEmpty = false;
  if (mKeepText) mWord += c;
}

void WordWrapper::PlaceWord() {
  // On an empty line, mOnLine equals space plus word. So the first word is tested with its space,
  // but mLine keeps only mAlone, the word without it.
  if (Fits(mOnLine)) {
    mLine = mLineHasWords ? mOnLine : mAlone;
    mLineHasWords = true;
    if (mKeepText) {
      if (!mLineText.empty()) mLineText += ' ';
      mLineText += mWord;
    }
    return;
  }
  // When the line was already empty, the empty-line test would repeat the one just failed, so that
  // case goes straight to the stand-alone branch.
  if (mLineHasWords) {
    EndLine();
    if (Fits(mOnEmptyLine)) {
      mLine = mAlone;
      mLineHasWords = true;
      if (mKeepText) mLineText = mWord;
      return;
    }
  }
  // Too wide even for an empty line: the word stands alone on its line.
  if (mKeepText) mLineText = mWord;
  EndLine();
}

void WordWrapper::EndLine() {
  // The box is closed before the new line goes in if the lines already in it reach its height.
  // With height 100 and lineHeight 30, the checks compare 0, 30, 60 and 90, so four lines fit and
  // the fifth opens a new box.
  if (mBox.height <= mBox.lineHeight * static_cast<float>(mLinesInBox)) {
    ++mClosedBoxes;
    mLinesInBox = 0;
    if (mKeepText) {
      mBoxes.push_back(Join(mLines));
      mLines.clear();
    }
  }
  ++mLinesInBox;
  if (mKeepText) {
    mLines.push_back(mLineText);
    mLineText.clear();
  }
  // A fresh measure is used so the next line's width starts from zero.
  mLine = GrowingTextWidth(*mBox.font);
  mLineHasWords = false;
}

// The last word is a word even when empty.
void WordWrapper::Finish() {
  // Finish places even an empty word, so an empty text gives one empty line and Boxes returns
  // [""].
  PlaceWord();
  if (mLineHasWords) EndLine();
}

}  // namespace Kestrum
