// The build stamp: when this file was compiled, in the form of the C library's
// asctime ("Wed Jan  4 16:04:54 2012"), written to both logs at start-up.
#include "Kestrum/Core/Constants.h"

namespace Kestrum {
namespace {

constexpr int MonthOf(const char* date) {
  constexpr const char* names = "JanFebMarAprMayJunJulAugSepOctNovDec";
  for (int m = 0; m < 12; ++m) {
    if (names[m * 3] == date[0] && names[m * 3 + 1] == date[1] && names[m * 3 + 2] == date[2]) return m + 1;
  }
  return 1;
}

constexpr int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Day of the week, 0 = Sunday (Sakamoto's method).
constexpr int WeekdayOf(int y, int m, int d) {
  constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7;
}

// __DATE__ is "Mmm dd yyyy" with the day padded by a space; __TIME__ is "hh:mm:ss".
struct Stamp {
  char text[25] = {};
  constexpr Stamp(const char* date, const char* time) {
    const int year = Digit(date[7]) * 1000 + Digit(date[8]) * 100 + Digit(date[9]) * 10 + Digit(date[10]);
    const int day = Digit(date[4]) * 10 + Digit(date[5]);
    constexpr const char* weekdays = "SunMonTueWedThuFriSat";
    const int w = WeekdayOf(year, MonthOf(date), day);
    int n = 0;
    for (int i = 0; i < 3; ++i) text[n++] = weekdays[w * 3 + i];
    text[n++] = ' ';
    for (int i = 0; i < 6; ++i) text[n++] = date[i];  // "Jan  4"
    text[n++] = ' ';
    for (int i = 0; i < 8; ++i) text[n++] = time[i];
    text[n++] = ' ';
    for (int i = 7; i < 11; ++i) text[n++] = date[i];
    text[n] = '\0';
  }
};

constexpr Stamp kStamp(__DATE__, __TIME__);

}  // namespace

const char* BuildStamp() { return kStamp.text; }

}  // namespace Kestrum
