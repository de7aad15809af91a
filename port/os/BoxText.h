#pragma once
#include <cstddef>
#include <string>

namespace port::os {

// A system message box draws each line of its text on one line, however
// long, and grows as wide as its longest line: a long path would take it
// past the screen's edges. Its text is broken into lines first.

// How many characters a line of a box may hold on a screen `screenWidth`
// pixels wide (0 or less: not known): as many as fit, at most 80.
size_t BoxColumns(int screenWidth);
// How many lines a box may hold on a screen `screenHeight` pixels high (0 or
// less: not known).
size_t BoxRows(int screenHeight);

// The text in lines of at most `columns` characters (code-page text: a byte
// a character). Lines break at a blank, which the break replaces; a word
// longer than a line breaks after a path separator, a hyphen or a dot near
// the line's end where there is one, else at the line's end. The text's own
// line breaks stay, and no other character is added or lost.
std::string BreakIntoLines(const std::string& text, size_t columns);

// `lines` in at most `rows` lines: where there are more, lines from the
// middle are left out and one line in their place says how many, so that
// the text's end (why, what now) stays in the box with its start.
std::string KeepLines(const std::string& lines, size_t rows);

}  // namespace port::os
