#pragma once
// A table of texts by name, read from a file in the "[HGESTRINGTABLE]" text
// form:
//
//   [HGESTRINGTABLE]
//   ; a comment line
//   NAME = "text with \"quotes\", \\ and \n line breaks"
//
// A name defined again hides the earlier definition.
#include <deque>
#include <string>
#include <unordered_map>

#include "hge/HGE.h"

class hgeStringTable {
 public:
  static constexpr size_t kMaxNameLength = 64;
  static constexpr size_t kMaxTextLength = 8191;

  // Reads the file through the kernel; a file that cannot be read or parsed
  // leaves the table empty (or holding what was read before the fault).
  explicit hgeStringTable(const char* filename);
  ~hgeStringTable();
  hgeStringTable(const hgeStringTable&) = delete;
  hgeStringTable& operator=(const hgeStringTable&) = delete;

  // The text of the name (exact match), or null.
  const char* GetString(const char* name) const;
  // Adds an entry that hides any older one of that name.
  void SetString(const char* name, const char* text);

  // The newest entry (the last one of the file, or the last one set); false
  // when the table is empty.
  bool GetNewestEntry(std::string* name, std::string* text) const;
  size_t GetCount() const { return mEntries.size(); }

 private:
  struct Entry {
    std::string name;
    std::string text;
  };

  void Parse(const std::string& text, const char* filename);
  void Add(std::string name, std::string text);

  std::deque<Entry> mEntries;  // newest first
  std::unordered_map<std::string, const Entry*> mIndex;
  HGE* hge;
};
