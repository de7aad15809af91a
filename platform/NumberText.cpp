/*
 * Converts numbers to and from text without regard to the process locale. Formatting goes through
 * std::to_chars, and parsing goes through strtod_l with a C locale created once, so the decimal
 * point is always '.'.
 */
#include "platform/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  char buffer[400];  // the longest double in fixed notation has 309 digits
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                              decimals < 0 ? 0 : (decimals > 60 ? 60 : decimals));
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

int ParseLeadingInt(const std::string& text) {
  const char* p = text.c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Stopping just past INT_MAX+1 keeps long long from overflowing: "-99999999999" stops at
    // 9999999999 and clamps to INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double ParseLeadingDouble(const std::string& text) {
  return strtod_l(text.c_str(), nullptr, CLocale());
}

bool ParseWholeNumber(const std::string& text, double& value) {
  // Rules out spaces, hex, "inf" and "nan" before strtod sees them; the end check rejects "1.2.3".
  if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string::npos) return false;
  char* end = nullptr;
  const double parsed = strtod_l(text.c_str(), &end, CLocale());
  if (end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}
