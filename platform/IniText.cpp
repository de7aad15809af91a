#include "platform/IniText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "port/os/AtomicFile.h"
#include "port/os/Paths.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The section name of a "[name]" line; false for other lines.
bool SectionName(const std::string& line, std::string& name) {
  const std::string text = Trim(line);
  if (text.empty() || text[0] != '[') return false;
  const size_t close = text.find(']');
  name = Trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  return true;
}

// The key and value of a "key=value" line; false for other lines.
bool KeyValue(const std::string& line, std::string& key, std::string* value) {
  const std::string text = Trim(line);
  if (text.empty() || text[0] == ';' || text[0] == '[') return false;
  const size_t equals = text.find('=');
  if (equals == std::string::npos) return false;
  key = Trim(text.substr(0, equals));
  if (value) {
    *value = Trim(text.substr(equals + 1));
    const size_t n = value->size();
    if (n >= 2 && ((*value)[0] == '"' || (*value)[0] == '\'') && (*value)[n - 1] == (*value)[0]) {
      *value = value->substr(1, n - 2);
    }
  }
  return true;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

const char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

IniText::IniText(const std::string& input) {
  // A byte-order mark (editors save one) is no part of the first line.
  mByteOrderMark = input.compare(0, 3, kByteOrderMark) == 0;
  const std::string text = mByteOrderMark ? input.substr(3) : input;
  if (text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos) mLineEnd = "\n";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    mLines.push_back(line);
    start = end + 1;
  }
}

long IniText::FindSection(const std::string& section) const {
  std::string name;
  for (size_t i = 0; i < mLines.size(); ++i) {
    if (SectionName(mLines[i], name) && SameName(name, section)) return static_cast<long>(i);
  }
  return -1;
}

long IniText::FindKey(long header, const std::string& key, size_t* end) const {
  std::string name;
  size_t last = static_cast<size_t>(header) + 1;
  for (size_t i = last; i < mLines.size(); ++i) {
    if (SectionName(mLines[i], name)) break;
    if (!Trim(mLines[i]).empty()) last = i + 1;
    if (KeyValue(mLines[i], name, nullptr) && SameName(name, key)) return static_cast<long>(i);
  }
  if (end) *end = last;
  return -1;
}

bool IniText::Get(const std::string& section, const std::string& key, std::string& value) const {
  const long header = FindSection(section);
  if (header < 0) return false;
  const long line = FindKey(header, key, nullptr);
  if (line < 0) return false;
  std::string name;
  return KeyValue(mLines[static_cast<size_t>(line)], name, &value);
}

void IniText::Set(const std::string& section, const std::string& key, const std::string& value) {
  const std::string entry = FirstLine(key) + "=" + FirstLine(value);
  const long header = FindSection(section);
  if (header < 0) {
    if (!mLines.empty() && !Trim(mLines.back()).empty()) mLines.push_back("");
    mLines.push_back("[" + FirstLine(section) + "]");
    mLines.push_back(entry);
    return;
  }
  size_t end = 0;
  const long line = FindKey(header, key, &end);
  if (line >= 0) {
    std::string name;
    KeyValue(mLines[static_cast<size_t>(line)], name, nullptr);
    mLines[static_cast<size_t>(line)] = name + "=" + FirstLine(value);
  } else {
    mLines.insert(mLines.begin() + static_cast<long>(end), entry);
  }
}

std::string IniText::Text() const {
  std::string text = mByteOrderMark ? kByteOrderMark : "";
  for (const std::string& line : mLines) text += line + mLineEnd;
  return text;
}

namespace {

// Of a longer line only this much counts: values are read into buffers of a
// few hundred characters, and a huge line must not be held whole.
const size_t kMaxLine = 65536;

// Hands each line of the file (without its line end) to `line` until that
// returns false; the file is read in blocks. False when it cannot be opened.
bool ForEachLine(const std::string& path, const std::function<bool(const std::string&)>& line) {
  FILE* file = port::os::paths::OpenFile(path, "rb");
  if (!file) return false;
  std::string current;
  bool first = true, more = true;
  auto finish = [&] {
    if (!current.empty() && current.back() == '\r') current.pop_back();
    if (first && current.compare(0, 3, kByteOrderMark) == 0) current.erase(0, 3);
    first = false;
    more = line(current);
    current.clear();
  };
  char block[65536];
  for (size_t n; more && (n = std::fread(block, 1, sizeof block, file)) > 0;) {
    for (size_t at = 0; more && at < n;) {
      const void* found = std::memchr(block + at, '\n', n - at);
      const size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - block) : n;
      const size_t room = kMaxLine > current.size() ? kMaxLine - current.size() : 0;
      current.append(block + at, std::min(end - at, room));
      at = end + 1;
      if (found) finish();
    }
  }
  if (more && !current.empty()) finish();
  std::fclose(file);
  return true;
}

}  // namespace

// Reads up to the key and no further, so that a large file is neither held
// nor read whole.
bool ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                  std::string& value) {
  if (path.empty()) return false;
  bool inSection = false, found = false;
  ForEachLine(path, [&](const std::string& line) {
    std::string name;
    if (SectionName(line, name)) {
      if (inSection) return false;  // the first section of that name is the one
      inSection = SameName(name, section);
      return true;
    }
    if (inSection && KeyValue(line, name, nullptr) && SameName(name, key)) {
      found = KeyValue(line, name, &value);
      return false;
    }
    return true;
  });
  return found;
}

// Another copy of the game changing the file at the same moment waits, so
// that neither change is lost.
bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
  if (path.empty()) return false;
  port::os::WriteLock lock(path);
  std::string text;
  if (port::os::paths::Exists(path) && !port::os::ReadWholeFile(path, text)) return false;
  IniText ini(text);
  ini.Set(section, key, value);
  return port::os::ReplaceFile(path, ini.Text());
}
