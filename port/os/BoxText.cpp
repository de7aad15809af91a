#include "port/os/BoxText.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace port::os {

namespace {

// The box's font draws a character 7 pixels wide (the 7x13 font of Debian's
// X fonts, which SDL's box picks); 10 leaves room for a wider font. The box
// adds its margins and frame.
const int kCharacterPixels = 10;
const int kFramePixels = 64;
const size_t kMostColumns = 80;
const size_t kFewestColumns = 16;
// A line is 15 pixels high in that font, 20 in a larger one; the box's
// button, margins and caption take about 120.
const int kLinePixels = 20;
const int kFrameHeightPixels = 120;
const size_t kRowsOfUnknownScreen = 30;
const size_t kFewestRows = 4;

// Where a word too long for a line breaks: after the last separator in the
// second half of the line, else at its end.
size_t WordBreak(const std::string& word, size_t from, size_t columns) {
  const size_t end = from + columns;
  for (size_t at = end; at > from + columns / 2; --at) {
    if (std::strchr("/\\-_.", word[at - 1])) return at;
  }
  return end;
}

void BreakParagraph(const std::string& paragraph, size_t columns, std::string& out) {
  std::string line;
  bool lineStarted = false;
  const auto endLine = [&] {
    out += line;
    out += '\n';
    line.clear();
    lineStarted = false;
  };
  size_t start = 0;
  while (true) {
    const size_t blank = paragraph.find(' ', start);
    std::string word = paragraph.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    if (lineStarted && line.size() + 1 + word.size() > columns) endLine();
    if (lineStarted) line += ' ';
    // A word longer than a line fills lines of its own.
    size_t from = 0;
    while (line.size() + word.size() - from > columns) {
      const size_t room = columns - line.size();
      if (room == 0) {
        endLine();
        continue;
      }
      const size_t at = WordBreak(word, from, room);
      line += word.substr(from, at - from);
      from = at;
      endLine();
    }
    line += word.substr(from);
    lineStarted = true;
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  out += line;
}

}  // namespace

size_t BoxColumns(int screenWidth) {
  if (screenWidth <= 0) return kMostColumns;
  const int fit = (screenWidth - kFramePixels) / kCharacterPixels;
  return std::clamp(static_cast<size_t>(std::max(fit, 0)), kFewestColumns, kMostColumns);
}

size_t BoxRows(int screenHeight) {
  if (screenHeight <= 0) return kRowsOfUnknownScreen;
  const int fit = (screenHeight - kFrameHeightPixels) / kLinePixels;
  return std::max(static_cast<size_t>(std::max(fit, 0)), kFewestRows);
}

std::string KeepLines(const std::string& lines, size_t rows) {
  rows = std::max<size_t>(rows, 1);
  // Where each line starts; a line break that ends the text starts none.
  std::vector<size_t> starts = {0};
  for (size_t at = lines.find('\n'); at != std::string::npos && at + 1 < lines.size(); at = lines.find('\n', at + 1)) {
    starts.push_back(at + 1);
  }
  if (starts.size() <= rows) return lines;
  // The line saying how many were left out takes a row; the end gets half
  // of the others.
  const size_t tail = (rows - 1) / 2;
  const size_t head = rows - 1 - tail;
  const size_t left = starts.size() - head - tail;
  std::string kept = lines.substr(0, starts[head]) + "... (" + std::to_string(left) + " more lines left out)";
  if (tail > 0) kept += "\n" + lines.substr(starts[starts.size() - tail]);
  return kept;
}

std::string BreakIntoLines(const std::string& text, size_t columns) {
  columns = std::max<size_t>(columns, 1);
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    BreakParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns, out);
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace port::os
