/*
 * Small conversions between numbers, text and paths, UTF-8 to UTF-16 decoding and a shell open,
 * each a free function working only on its arguments and the port services, with no state kept.
 * Number text goes through NumberText, so the decimal separator stays a point.
 */
#include "platform/PlatformUtils.h"

#include <cstdint>
#include <stdexcept>

#include "hge/ConvertUTF.h"
#include "platform/NumberText.h"
#include "port/os/Paths.h"
#include "port/os/Shell.h"
#include "port/services.h"

// Each character is mapped by arithmetic, not a table: 'a' (97) becomes 58 then 10, 'A' (65)
// becomes 58 then 10, and '7' becomes 7. Letters past F, such as 'G', land above 15 and are
// clamped to 15.
int HexToInt(const std::string& text) {
  // Unsigned, so that eight digits wrap instead of overflowing.
  uint32_t result = 0;
  for (unsigned char c : text) {
    int digit = c;
    if (digit > 96) digit -= 39;
    if (digit > 64) digit -= 7;
    digit -= 48;
    if (digit > 15) digit = 15;
    result = result * 16u + static_cast<uint32_t>(digit);
  }
  return static_cast<int>(result);
}

std::string IntToHexString(int value) {
  static const char kDigits[] = "0123456789ABCDEF";
  const uint32_t bits = static_cast<uint32_t>(value);
  std::string text = "0x";
  // Eight nibbles are taken from the top down, so -1 gives "0xFFFFFFFF" and 255 gives
  // "0x000000FF".
  for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(bits >> shift) & 0xF];
  return text;
}

std::string IntToString(int value) { return std::to_string(value); }

std::string MakeAbsolutePath(const std::string& path) {
  // A second character ':' marks a drive letter, as in "C:/games". Only relative paths get the
  // application folder in front.
  const bool absolute = (path.size() > 1 && path[1] == ':') || (!path.empty() && path[0] == '/');
  std::string result = absolute ? path : port::os::paths::ApplicationFolder() + path;
  for (char& c : result) {
    if (c == '/') c = '\\';
  }
  return result;
}

float ParseAngle(const std::string& text) {
  const size_t d = text.find('d');
  if (d != std::string::npos && d + 1 == text.size()) {
    // 0.017453292 is about pi/180, so "90d" gives about 1.5708 radians.
    return static_cast<float>(ParseLeadingDouble(text.substr(0, d)) * 0.017453292);
  }
  return static_cast<float>(ParseLeadingDouble(text));
}

std::u16string ToWideString(const std::string& text) {
  // One UTF-16 unit per UTF-8 byte is always enough, since a four-byte sequence yields two units.
  // The resize below trims the string to what was written.
  std::u16string wide(text.size(), u'\0');
  const UTF8* source = reinterpret_cast<const UTF8*>(text.data());
  UTF16* target = wide.data();
  if (ConvertUTF8toUTF16(&source, source + text.size(), &target, wide.data() + wide.size()) !=
      conversionOK) {
    throw std::runtime_error("La falla!");
  }
  wide.resize(static_cast<size_t>(target - wide.data()));
  return wide;
}

bool ShellOpen(const std::string& path) {
  auto* shell = port::Services().shell;
  // Also false when the port offers no shell service.
  return shell && shell->Open(path);
}
