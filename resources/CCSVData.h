#pragma once
// A table of text cells read from a character-separated file: one row a
// line, cells separated by the separator (';'). A cell that begins with the
// quote character ('"') may hold the separator; a doubled quote in it stands
// for one quote. "\n" in a cell is a line break.
#include <string>
#include <vector>

class CCSVData {
 public:
  CCSVData() = default;
  virtual ~CCSVData() = default;

  // Replaces the rows with the file's; false when it cannot be opened.
  virtual bool Load(const std::string& path);
  virtual void Clear();

  void SetSeparator(char c) { separator = c; }
  void SetQuote(char c) { quote = c; }
  char GetSeparator() const { return separator; }
  char GetQuote() const { return quote; }

  size_t GetRowCount() const { return rows.size(); }
  // The greatest number of cells in a row.
  size_t GetColumnCount() const;
  bool HasCell(size_t row, size_t column) const;
  // The cell's text; empty when there is no such cell.
  std::string GetCell(size_t row, size_t column) const;

  // One line cut into cells. A line break outside quotes ends the row.
  static std::vector<std::string> SplitLine(const std::string& line, char separator, char quote);

 protected:
  std::vector<std::vector<std::string>> rows;
  char separator = ';';
  char quote = '"';
};
