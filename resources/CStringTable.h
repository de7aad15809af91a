#pragma once
// Every text the player sees, by key. The table comes from one file, either
// in the "[HGESTRINGTABLE]" text form or, for the extension "csv", as rows of
// key and text. A complete table ends with the key "END_OF_STRINGS"; a table
// without it is flagged as corrupted. A missing key reads as
// "$ NO STRING $" followed by the key.
#include <map>
#include <memory>
#include <string>

#include "resources/hgeStringTable.h"

class CStringTable {
 public:
  static CStringTable& GetInstance();

  CStringTable() = default;
  CStringTable(const CStringTable&) = delete;
  CStringTable& operator=(const CStringTable&) = delete;

  // Replaces the texts with the file's, then adds the built-in texts the
  // file lacks.
  void Load(const std::string& path);
  // Reads a CSV file into the texts; false when it cannot be opened.
  bool LoadCSV(const std::string& path);

  void SetString(const std::string& key, const std::string& text);
  bool HasString(const std::string& key) const;
  std::string GetString(const std::string& key) const;

  // Set by a load that lacked "END_OF_STRINGS"; later loads do not clear it.
  bool IsCorrupted() const { return corrupted; }
  // On a corrupted table, its last entry as name, "=", text.
  const std::string& GetLastValidString() const { return lastValidString; }

 private:
  std::map<std::string, std::string> strings;
  std::shared_ptr<hgeStringTable> table;
  bool corrupted = false;
  std::string lastValidString;
  std::string lastCsvEntry;  // the last row a CSV load stored, as key=text
};
