#pragma once
// Files the platform tests build for themselves: zip packs (plain or with
// the traditional password encryption), whole-file reads and writes, and a
// check that HTML tags nest.
#include <cstdint>
#include <string>
#include <vector>

namespace platform_test {

struct ZipEntry {
  std::string name;
  std::string content;
  std::string password;  // empty: not encrypted
  bool deflate = true;
};
// Writes a zip archive; false when minizip refuses.
bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// True when every tag of the text is closed in the order it was opened
// (names compared case-insensitively); why receives the first fault.
bool TagsNest(const std::string& html, std::string* why = nullptr);

int CountOf(const std::string& text, const std::string& what);

}  // namespace platform_test
