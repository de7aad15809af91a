#include "Kestrum/Core/CConsoleHistory.h"

#include <cstdio>
#include <limits>

#include "port/os/AtomicFile.h"

namespace Kestrum {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

CConsoleHistory CConsoleHistory::Parse(const std::string& bytes) {
  CConsoleHistory history;
  std::size_t at = 0;
  while (at < bytes.size() && IsBlank(bytes[at])) ++at;
  bool hasNumber = false;
  std::size_t position = 0;
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  while (at < bytes.size() && IsDigit(bytes[at])) {
    const std::size_t digit = static_cast<std::size_t>(bytes[at] - '0');
    position = position > (kMax - digit) / 10 ? kMax : position * 10 + digit;
    hasNumber = true;
    ++at;
  }
  if (hasNumber) {
    // The one character after the number is its line break.
    if (at < bytes.size()) ++at;
  } else {
    // No number: every line is a command.
    at = 0;
  }

  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    // Files written on Windows end their lines in "\r\n"; a command never
    // ends in one, or it would not read back the same.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    // The console never stores an empty command.
    if (!line.empty()) history.entries.push_back(line);
    at = end + 1;
  }

  if (!hasNumber) {
    history.position = history.entries.size();
    history.damaged = !history.entries.empty();
  } else if (position > history.entries.size()) {
    history.position = history.entries.size();
    history.damaged = true;
  } else {
    history.position = position;
  }
  return history;
}

std::string CConsoleHistory::Format() const {
  std::string text = std::to_string(position) + "\n";
  for (const std::string& entry : entries) text += entry + "\n";
  return text;
}

CConsoleHistory CConsoleHistory::Load(const std::string& path) {
  std::string bytes;
  if (!port::os::ReadWholeFile(path, bytes)) return CConsoleHistory();
  return Parse(bytes);
}

// Replaced whole, so that a write that fails half-way (a full disk) leaves the
// previous history rather than a cut line that would read back as a command.
bool CConsoleHistory::Save(const std::string& path) const { return port::os::ReplaceFile(path, Format()); }

}  // namespace Kestrum
