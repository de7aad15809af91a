#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace port::os {

// The game's 8-bit texts are Windows code-page text: 1252 unless the setting
// chooses 1251. They meet UTF-8 only where they cross into SDL (window title,
// message boxes, clipboard, text input).
enum class CodePage { Windows1252 = 1252, Windows1251 = 1251 };

void SetCodePage(CodePage page);
CodePage CurrentCodePage();
// The code page's name as documents declare their character set
// ("windows-1252").
const char* CharsetName(CodePage page);

// Code-page bytes to UTF-8; every byte maps to one code point.
std::string CodePageToUtf8(const std::string& text);
std::string CodePageToUtf8(const std::string& text, CodePage page);
// UTF-8 to code-page bytes: unmappable code points and broken sequences
// become '?'.
std::string Utf8ToCodePage(const std::string& text);
std::string Utf8ToCodePage(const std::string& text, CodePage page);
// One code point to its byte, or 0 when the code page has none (a typed
// character that cannot be shown).
uint8_t CodePointToCodePage(uint32_t codePoint);
uint8_t CodePointToCodePage(uint32_t codePoint, CodePage page);
// Each code point of a typed UTF-8 text as its byte, in order: 0 for one the
// code page has no byte for, and for a broken sequence.
std::vector<uint8_t> TypedCodePageBytes(const std::string& utf8);
// First code point of a UTF-8 text; 0 for an empty or broken start.
uint32_t FirstCodePoint(const std::string& utf8);
// True when every byte belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(const std::string& text);

}  // namespace port::os
