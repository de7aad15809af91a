#pragma once
// The developer console's command history as its file holds it: the history
// position in decimal, a line break, then one command a line.
#include <string>
#include <vector>

namespace Kestrum {

class CConsoleHistory {
 public:
  // Reads the file's bytes. Commands in a text that does not start with a
  // number are kept with the position after the last one; a position past
  // the last command is brought back to it. Either way `damaged` says so.
  static CConsoleHistory Parse(const std::string& bytes);
  std::string Format() const;

  // Empty when the file is missing; a file that cannot be read is treated
  // the same way.
  static CConsoleHistory Load(const std::string& path);
  bool Save(const std::string& path) const;

  // An index into the entries, or their count (nothing selected).
  std::size_t position = 0;
  std::vector<std::string> entries;
  bool damaged = false;
};

}  // namespace Kestrum
