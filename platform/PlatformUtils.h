#pragma once
#include <string>

// Small conversions and the shell, used across the engine.

// Hexadecimal digits of either case, without a "0x" prefix; eight digits
// wrap into the sign bit ("FFFFFFFF" is -1).
int HexToInt(const std::string& text);
// "0x" and exactly eight upper-case hexadecimal digits.
std::string IntToHexString(int value);
std::string IntToString(int value);

// The executable's folder put in front of a relative path, every '/' turned
// into '\'. A drive-letter path or one starting with '/' is absolute.
std::string MakeAbsolutePath(const std::string& path);

// An angle in radians; a number ending in a single 'd' is in degrees.
// Unreadable text gives 0.
float ParseAngle(const std::string& text);

// The text decoded as UTF-8; throws std::runtime_error("La falla!") when it
// is not valid UTF-8.
std::u16string ToWideString(const std::string& text);

// Opens a document, folder or web address with the desktop's handler.
bool ShellOpen(const std::string& path);
