// The console's history file on any bytes: the position read never points
// past the commands, no command is empty or holds a line break, and what the
// console writes back reads the same, undamaged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Kestrum/Core/CConsoleHistory.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Kestrum::CConsoleHistory;
  const CConsoleHistory history = CConsoleHistory::Parse(std::string(reinterpret_cast<const char*>(data), size));
  Check(history.position <= history.entries.size());
  for (const std::string& entry : history.entries) {
    Check(!entry.empty());
    Check(entry.find('\n') == std::string::npos);
    Check(entry.back() != '\r');
  }
  // The console walks the history by the position: every step stays inside.
  std::size_t position = history.position;
  while (position > 0) Check(!history.entries[--position].empty());

  const CConsoleHistory again = CConsoleHistory::Parse(history.Format());
  Check(!again.damaged);
  Check(again.position == history.position);
  Check(again.entries == history.entries);
  return 0;
}
