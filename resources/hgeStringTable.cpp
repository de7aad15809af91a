/*
 * Reads the file through the kernel, copies its bytes and frees the kernel's buffer, then parses
 * the text into entries. Parse logs and stops at the first format error and keeps the entries
 * already added. Add puts each entry at the front and points the name index at it, so a redefined
 * name resolves to its newest text.
 */
#include "resources/hgeStringTable.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>

namespace {

const char kHeader[] = "[HGESTRINGTABLE]";
const size_t kHeaderLength = sizeof(kHeader) - 1;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

hgeStringTable::hgeStringTable(const char* filename) : hge(CreateEngine(ENGINE_VERSION)) {
  if (!hge || !filename) return;
  uint32_t size = 0;
  void* data = hge->LoadResourceFile(filename, &size);
  if (!data) return;
  std::string text(static_cast<const char*>(data), size);
  hge->FreeResourceFile(data);
  Parse(text, filename);
}

hgeStringTable::~hgeStringTable() {
  if (hge) hge->Release();
}

void hgeStringTable::Parse(const std::string& file, const char* filename) {
  // A UTF-8 byte order mark is skipped before the header check.
  size_t start = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // The text ends at a zero byte, as a C string would.
  const std::string text = file.substr(start, file.find('\0', start) - start);
  const size_t n = text.size();

  // The fault's line follows the message, for whoever mends the file.
  auto incorrect = [&](size_t at, const char* what) {
    const long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(at, n)), '\n');
    hge->WriteLogLine("String table %s has incorrect format.", filename);
    hge->WriteLogLine("String table %s, line %ld: %s", filename, line, what);
  };

  if (text.compare(0, kHeaderLength, kHeader) != 0) {
    incorrect(0, "[HGESTRINGTABLE] expected.");
    return;
  }
  // The character after the header (normally its line break) is skipped.
  size_t pos = kHeaderLength + 1;

  while (pos < n) {
    while (pos < n && IsSpace(text[pos])) ++pos;
    if (pos >= n) break;

    if (text[pos] == ';') {
      while (pos < n && text[pos] != '\n') ++pos;
      continue;
    }

    const size_t nameStart = pos;
    while (pos < n && text[pos] != '=' && !IsSpace(text[pos])) ++pos;
    // A name that runs to the end of the text is dropped without a log message.
    if (pos >= n) break;  // the file ends inside a name
    // An overlong name is cut, so a 70-character name keeps its first 64.
    std::string name = text.substr(nameStart, std::min(pos - nameStart, kMaxNameLength));

    while (pos < n && IsSpace(text[pos])) ++pos;
    if (pos >= n || text[pos] != '=') {
      incorrect(pos, "'=' expected after a name.");
      return;
    }
    ++pos;
    while (pos < n && IsSpace(text[pos])) ++pos;
    if (pos >= n || text[pos] != '"') {
      incorrect(pos, "a text in double quotes expected after '='.");
      return;
    }
    ++pos;

    std::string value;
    auto append = [&value](char c) {
      // Characters past kMaxTextLength are consumed but not stored, so parsing still reaches the
      // closing quote.
      if (value.size() < kMaxTextLength) value += c;
    };
    while (pos < n && text[pos] != '"') {
      const char c = text[pos];
      if (c == '\\') {
        // A backslash as the last character of the text ends the value.
        if (++pos >= n) break;
        // Only n is translated, and any other escaped character, such as a quote or backslash, is
        // kept as it is.
        append(text[pos] == 'n' ? '\n' : text[pos]);
        ++pos;
      } else if (c == '\r' || c == '\n') {
        // A line break and the white space around it read as one space.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        while (pos < n && IsSpace(text[pos])) ++pos;
        append(' ');
      } else {
        append(c);
        ++pos;
      }
    }
    // With no closing quote, the value runs to the end of the text and is still added.
    if (pos < n) ++pos;  // the closing quote
    Add(std::move(name), std::move(value));
  }
}

void hgeStringTable::Add(std::string name, std::string text) {
  mEntries.push_front(Entry{std::move(name), std::move(text)});
  // The index can point into the deque because insertion at the front never invalidates references
  // to existing elements.
  mIndex[mEntries.front().name] = &mEntries.front();
}

const char* hgeStringTable::GetString(const char* name) const {
  if (!name) return nullptr;
  auto it = mIndex.find(name);
  return it == mIndex.end() ? nullptr : it->second->text.c_str();
}

void hgeStringTable::SetString(const char* name, const char* text) {
  if (!name) return;
  // Entries set at run time obey the same name limit as parsed ones, and a null text stores an
  // empty string.
  Add(std::string(name).substr(0, kMaxNameLength), text ? text : "");
}

bool hgeStringTable::GetNewestEntry(std::string* name, std::string* text) const {
  if (mEntries.empty()) return false;
  if (name) *name = mEntries.front().name;
  if (text) *text = mEntries.front().text;
  return true;
}
