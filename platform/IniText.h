#pragma once
#include <string>
#include <vector>

// The text of an ini file, read and changed the way the Windows profile
// functions do it: "[SECTION]" lines, "key=value" lines, ';' comment lines.
// Section and key names match case-insensitively and the first match wins;
// white space around names and values is dropped, and a value quoted at both
// ends loses its quotes. Changes keep every other line as it was, and the
// file's own line ends (CRLF for a new file). A UTF-8 byte-order mark at the
// start is read past and written back.
class IniText {
 public:
  explicit IniText(const std::string& text = std::string());

  // The value of the key; false when the section or key is missing.
  bool Get(const std::string& section, const std::string& key, std::string& value) const;
  // Replaces the key's value in place, or adds the key at the end of its
  // section, or adds the section at the end. A line break ends the value.
  void Set(const std::string& section, const std::string& key, const std::string& value);

  std::string Text() const;

 private:
  // Index of the section's header line, or -1.
  long FindSection(const std::string& section) const;
  // Index of the key's line inside the section that starts after header, or -1;
  // end receives the index after the section's last non-blank line.
  long FindKey(long header, const std::string& key, size_t* end) const;

  std::vector<std::string> mLines;
  std::string mLineEnd = "\r\n";
  bool mByteOrderMark = false;  // kept for the next write
};

// The ini file on disk. Reading a missing file finds nothing; writing creates
// it, and replaces it whole (through a temporary file) so that a failed write
// never leaves it half written.
bool ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                  std::string& value);
bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);
