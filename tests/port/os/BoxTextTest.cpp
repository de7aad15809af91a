#include "port/os/BoxText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace port::os {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// How wide SDL's box draws the text, with the font it takes from Debian's X
// fonts (7x13): 7 pixels a character and 23 of margins and frame, as
// measured under Xvfb (a line of 136 characters made a box 975 pixels wide).
int BoxWidth(const std::string& text) {
  size_t longest = 0;
  for (const std::string& line : Lines(text)) longest = std::max(longest, line.size());
  return static_cast<int>(longest) * 7 + 23;
}

// And as high as its lines: 15 pixels a line and 82 of margins, caption and
// button (boxes of 25 and 30 lines were 457 and 532 pixels high).
int BoxHeight(const std::string& text) { return static_cast<int>(Lines(text).size()) * 15 + 82; }

// The box of a failed save, in a home folder of a long name: past the
// screen's edges as it was, within them once broken into lines.
TEST(BoxTextTest, TheSavingBoxFitsTheScreen) {
  const std::string saving =
      "Your progress cannot be saved in the folder \"/home/a-player-with-a-long-name/.local/share/Narvelo Game "
      "Studios/Ombrisca - Teralune/CE/\": No space left on device.\nThe game goes on and saves again as soon as it "
      "can; what you do until then is lost if the game ends first.";
  ASSERT_GT(BoxWidth(saving), 1024);
  for (int screen : {1024, 800, 640}) {
    SCOPED_TRACE(screen);
    EXPECT_LE(BoxWidth(BreakIntoLines(saving, BoxColumns(screen))), screen);
  }
  EXPECT_EQ(BoxColumns(0), 80u);  // a screen of unknown size
}

// Whether `broken` is `text` with line breaks put in: in a blank's place, or
// inside a word.
bool OnlyLinesBroken(const std::string& text, const std::string& broken) {
  size_t j = 0;
  for (size_t i = 0; i < broken.size(); ++i) {
    if (j < text.size() && broken[i] == text[j]) {
      ++j;
    } else if (broken[i] == '\n') {
      if (j < text.size() && text[j] == ' ') ++j;
    } else {
      return false;
    }
  }
  return j == text.size();
}

TEST(BoxTextTest, LongAndOddTextsBreakIntoLinesAndLoseNothing) {
  std::string path = "/home";
  for (int i = 0; i < 40; ++i) path += "/folder" + std::to_string(i);
  std::string words;
  for (int i = 0; i < 200; ++i) words += "word" + std::to_string(i) + " ";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a path of one word", "Cannot write \"" + path + "/state.xml\": No space left on device."},
      {"a word of a thousand letters", std::string(1000, 'w')},
      {"many words", words},
      {"blanks in a row", "a" + std::string(100, ' ') + "b   c"},
      {"its own line breaks", "first\n\n\nsecond\n" + std::string(90, 'x') + "\n"},
      {"nothing", ""},
      {"blanks only", std::string(200, ' ')},
      {"code-page letters", std::string(300, '\xe9') + " \xe0 " + std::string(50, '\xfc')},
      {"tabs and dots", "\t" + std::string(60, '.') + "\t" + std::string(60, '-')},
  };
  for (const auto& c : cases) {
    for (size_t columns : {16u, 40u, 80u}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(columns) + " columns");
      const std::string broken = BreakIntoLines(c.text, columns);
      for (const std::string& line : Lines(broken)) EXPECT_LE(line.size(), columns) << line;
      EXPECT_TRUE(OnlyLinesBroken(c.text, broken)) << broken;
      EXPECT_GE(std::count(broken.begin(), broken.end(), '\n'), std::count(c.text.begin(), c.text.end(), '\n'));
    }
  }
  // A path breaks after its separators, and words where they end.
  const std::vector<std::string> pathLines = Lines(BreakIntoLines(path, 40));
  ASSERT_GT(pathLines.size(), 2u);
  for (size_t i = 0; i + 1 < pathLines.size(); ++i) EXPECT_EQ(pathLines[i].back(), '/') << pathLines[i];
  EXPECT_EQ(BreakIntoLines("one two three four", 9), "one two\nthree\nfour");
}

// A text too long for the screen's height shows as many lines as fit: its
// first and its last, a line between them saying how many were left out.
TEST(BoxTextTest, ALongTextKeepsTheLinesThatFitTheScreen) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "word" + std::to_string(i) + (i % 50 == 49 ? "\n" : " ");
  for (int height : {768, 600, 480}) {
    SCOPED_TRACE(height);
    const std::string broken = BreakIntoLines(text, BoxColumns(1024));
    const std::string kept = KeepLines(broken, BoxRows(height));
    EXPECT_LE(BoxHeight(kept), height);
    const std::vector<std::string> all = Lines(broken), shown = Lines(kept);
    ASSERT_LT(shown.size(), all.size());
    const size_t tail = (shown.size() - 1) / 2, head = shown.size() - 1 - tail;
    EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + head, all.begin()));
    EXPECT_TRUE(std::equal(shown.end() - tail, shown.end(), all.end() - tail));
    EXPECT_EQ(shown[head], "... (" + std::to_string(all.size() - shown.size() + 1) + " more lines left out)");
  }
  EXPECT_EQ(KeepLines("one\ntwo\nthree", 3), "one\ntwo\nthree");
  EXPECT_EQ(KeepLines("one\ntwo\nthree", 2), "one\n... (2 more lines left out)");
  EXPECT_EQ(KeepLines("one\ntwo\nthree\nfour\nfive", 3), "one\n... (3 more lines left out)\nfive");
  EXPECT_EQ(KeepLines("one\ntwo\n", 3), "one\ntwo\n");
  EXPECT_EQ(KeepLines("", 1), "");
}

// The "Saving" box of a folder whose name takes more lines than the screen
// holds: the box says why the save failed and what happens now.
TEST(BoxTextTest, ASavingBoxTooLongForTheScreenKeepsTheReason) {
  std::string folder = "/home/player";
  while (folder.size() < 4000) folder += "/a-folder-of-the-player";
  const std::string saving = "Your progress cannot be saved in the folder \"" + folder +
                             "/\": No space left on device.\nThe game goes on and saves again as soon as it can; "
                             "what you do until then is lost if the game ends first.";
  for (const auto& [width, height] : {std::pair{1024, 768}, {800, 600}, {640, 480}}) {
    SCOPED_TRACE(height);
    const std::string broken = BreakIntoLines(saving, BoxColumns(width));
    const std::string kept = KeepLines(broken, BoxRows(height));
    ASSERT_NE(kept, broken) << "lines are left out";
    EXPECT_LE(BoxHeight(kept), height);
    EXPECT_LE(BoxWidth(kept), width);
    std::string read = kept;  // as the player reads it, line after line
    std::replace(read.begin(), read.end(), '\n', ' ');
    EXPECT_EQ(read.rfind("Your progress cannot be saved in the folder", 0), 0u);
    EXPECT_NE(read.find("\": No space left on device. The game goes on"), std::string::npos) << kept;
    EXPECT_NE(read.find("lost if the game ends first."), std::string::npos) << kept;
  }
}

}  // namespace
}  // namespace port::os
