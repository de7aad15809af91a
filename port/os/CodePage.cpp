/*
 * Converts between the game's Windows code-page bytes and UTF-8 for the page held in an atomic
 * global. Bytes below 0x80 map to themselves, 0x80..0xBF go through a 64-entry table per page, and
 * 0xC0..0xFF are computed; CodePointToByte reverses this. DecodeUtf8 reads one code point at a
 * time, and a failed read moves on by one byte, so every loop over a text advances.
 */
#include "port/os/CodePage.h"

#include <atomic>

namespace port::os {

namespace {

// Kept as an int so it can be atomic; each overload without a page reads it anew, so a SetCodePage
// affects only later calls.
std::atomic<int> gCodePage{static_cast<int>(CodePage::Windows1252)};

// Bytes 0x80..0xBF. The bytes Windows leaves undefined map to the C1 control
// of the same number, as Windows' own conversion does.
const uint16_t k1252High[64] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0,
    0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6,
    0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF};
const uint16_t k1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

uint32_t ByteToCodePoint(uint8_t b, CodePage page) {
  if (b < 0x80) return b;
  // b - 0x80 indexes the 64-entry table: byte 0x80 is entry 0, 0xBF entry 63.
  if (b < 0xC0) return page == CodePage::Windows1251 ? k1251High[b - 0x80] : k1252High[b - 0x80];
  // Above 0xBF no table is needed: in 1251 byte 0xC5 gives 0x0410 + 5 = 0x0415, and in 1252 byte
  // 0xC5 is code point 0xC5.
  return page == CodePage::Windows1251 ? 0x0410u + (b - 0xC0) : b;
}

// 0 when unmappable (U+0000 itself is the byte 0).
int CodePointToByte(uint32_t cp, CodePage page) {
  if (cp < 0x80) return static_cast<int>(cp);
  // The inverse of the computed range, tried before the table: 0x0415 in 1251 gives 0xC0 + 5 =
  // 0xC5.
  if (page == CodePage::Windows1251 && cp >= 0x0410 && cp <= 0x044F) {
    return static_cast<int>(0xC0 + (cp - 0x0410));
  }
  if (page == CodePage::Windows1252 && cp >= 0xC0 && cp <= 0xFF) return static_cast<int>(cp);
  const uint16_t* high = page == CodePage::Windows1251 ? k1251High : k1252High;
  // A linear search of the page's table; the index found is the byte's offset from 0x80.
  for (int i = 0; i < 64; ++i) {
    if (high[i] == cp) return 0x80 + i;
  }
  // -1 means the page has no byte; Utf8ToCodePage turns it into '?' and CodePointToCodePage into
  // 0.
  return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  // Only the one-, two- and three-byte forms are written, enough for every value ByteToCodePoint
  // returns.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one code point at text[i]; advances i past it. Returns false for a
// broken sequence (i then moves past the bad byte only).
bool DecodeUtf8(const std::string& text, size_t& i, uint32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t b = byte(i);
  int extra;
  uint32_t min;
  if (b < 0x80) {
    cp = b;
    ++i;
    return true;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, cp = b & 0x07, min = 0x10000;
  } else {
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    // At the text's end or at a byte not shaped 10xxxxxx, only the lead byte is skipped, so the
    // next call starts on the byte after it.
    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below min 0x80), values past 0x10FFFF and
  // surrogate halves.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += extra + 1;
  return true;
}

}  // namespace

void SetCodePage(CodePage page) { gCodePage = static_cast<int>(page); }

const char* CharsetName(CodePage page) { return page == CodePage::Windows1251 ? "windows-1251" : "windows-1252"; }
CodePage CurrentCodePage() { return static_cast<CodePage>(gCodePage.load()); }

std::string CodePageToUtf8(const std::string& text) {
  return CodePageToUtf8(text, CurrentCodePage());
}

std::string CodePageToUtf8(const std::string& text, CodePage page) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, ByteToCodePoint(static_cast<uint8_t>(c), page));
  return out;
}

std::string Utf8ToCodePage(const std::string& text) {
  return Utf8ToCodePage(text, CurrentCodePage());
}

std::string Utf8ToCodePage(const std::string& text, CodePage page) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp;
    // Each byte of a broken sequence gives its own '?', since each failed decode moves on by one
    // byte.
    int b = DecodeUtf8(text, i, cp) ? CodePointToByte(cp, page) : -1;
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

uint8_t CodePointToCodePage(uint32_t codePoint) {
  return CodePointToCodePage(codePoint, CurrentCodePage());
}

uint8_t CodePointToCodePage(uint32_t codePoint, CodePage page) {
  int b = CodePointToByte(codePoint, page);
  // A code point the page lacks and U+0000 both come out as 0.
  return b < 0 ? 0 : static_cast<uint8_t>(b);
}

std::vector<uint8_t> TypedCodePageBytes(const std::string& utf8) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp;
    // Steps like Utf8ToCodePage, but writes 0 instead of '?' for both unmappable and broken input.
    bytes.push_back(DecodeUtf8(utf8, i, cp) ? CodePointToCodePage(cp) : 0);
  }
  return bytes;
}

uint32_t FirstCodePoint(const std::string& utf8) {
  if (utf8.empty()) return 0;
  size_t i = 0;
  uint32_t cp;
  return DecodeUtf8(utf8, i, cp) ? cp : 0;
}

bool IsValidUtf8(const std::string& text) {
  uint32_t cp;
  for (size_t i = 0; i < text.size();) {
    if (!DecodeUtf8(text, i, cp)) return false;
  }
  return true;
}

}  // namespace port::os
