/*
 * Reads a whole file into rows of cells. Load cuts the text at line feeds, strips a carriage
 * return before each, and hands each line to SplitLine with the current separator and quote. It
 * then turns every literal backslash-n into a line break. Because lines are cut before quoting is
 * seen, a quoted cell never spans two lines.
 */
#include "resources/CCSVData.h"

#include <algorithm>
#include <cstdio>

#include "platform/ReplaceAll.h"
#include "port/os/Paths.h"

bool CCSVData::Load(const std::string& path) {
  // Cleared first, so a file that cannot be opened leaves no rows.
  Clear();
  FILE* file = port::os::paths::OpenFile(path, "rb");
  if (!file) return false;
  std::string text;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);

  // Every line is read, the last one also when no line break ends it.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Read as text: a carriage return before the line feed is no part of the line.
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    // A blank line still gives a row of one empty cell.
    rows.push_back(SplitLine(text.substr(start, stop - start), separator, quote));
    start = end + 1;
  }
  for (auto& row : rows)
    for (auto& cell : row) ReplaceAll(cell, "\\n", "\n");
  return true;
}

void CCSVData::Clear() { rows.clear(); }

size_t CCSVData::GetColumnCount() const {
  size_t most = 0;
  for (const auto& row : rows) most = std::max(most, row.size());
  return most;
}

bool CCSVData::HasCell(size_t row, size_t column) const { return row < rows.size() && column < rows[row].size(); }

std::string CCSVData::GetCell(size_t row, size_t column) const {
  return HasCell(row, column) ? rows[row][column] : std::string();
}

std::vector<std::string> CCSVData::SplitLine(const std::string& line, char sep, char q) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;     // inside a quoted cell
  bool cellStart = true;   // nothing of this cell read yet
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == q) {
        if (i + 1 < line.size() && line[i + 1] == q) {
          cell += q;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell += c;
      }
      continue;
    }
    if (c == '\r' || c == '\n') break;
    if (c == sep) {
      cells.push_back(cell);
      cell.clear();
      cellStart = true;
      continue;
    }
    // A quote opens a quoted cell only as the cell's first character; elsewhere it is kept as
    // text, and text after a closing quote is appended. For example "a;b";"x ""y""";p"q gives a;b,
    // then x "y", then p"q.
    if (c == q && cellStart) {
      quoted = true;
    } else {
      cell += c;
    }
    cellStart = false;
  }
  // The last cell is always pushed, so a trailing separator gives an empty last cell, and an
  // unclosed quote keeps the rest of the line.
  cells.push_back(cell);
  return cells;
}
