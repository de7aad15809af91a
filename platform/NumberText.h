#pragma once
#include <string>

// Numbers as text in the "C" locale, whatever locale the user runs: a point
// is always the decimal separator.

// printf's "%.<decimals>f".
std::string FormatFixed(double value, int decimals);
// atoi: leading white space, an optional sign, then digits; 0 when there are
// none. Values beyond int saturate.
int ParseLeadingInt(const std::string& text);
// atof: the longest leading decimal number; 0 when there is none.
double ParseLeadingDouble(const std::string& text);
// The whole text is one decimal number (digits, an optional sign, point and
// exponent; not "nan", "inf" or hexadecimal) whose value is finite.
bool ParseWholeNumber(const std::string& text, double& value);
