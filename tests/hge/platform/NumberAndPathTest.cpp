/*
 * Tests the platform number and path helpers: hex parsing and printing, angle and leading-number
 * parsing, formatting that ignores the locale, building absolute paths from the application
 * folder, and UTF-8 to UTF-16 conversion. The two tests that change process-wide state, the
 * numeric locale and the application folder, save it first and restore it at the end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>

#include "platform/NumberText.h"
#include "platform/PlatformUtils.h"
#include "port/os/Paths.h"
#include "port/testing/Headless.h"

namespace {

TEST(NumberAndPathTest, HexToInt) {
  // Values are 32-bit two's complement, so "80000000" gives INT32_MIN and "FFFFFFFF" gives -1.
  // With nine digits the first shifts out, so "123456789" gives 0x23456789.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"ff", 255}, {"FF", 255}, {"0", 0}, {"", 0}, {"7fffffff", 0x7FFFFFFF},
               {"80000000", INT32_MIN}, {"FFFFFFFF", -1}, {"FF00FF00", static_cast<int>(0xFF00FF00u)},
               {"g", 15}, {"123456789", 0x23456789}};
  for (const Case& c : cases) EXPECT_EQ(c.value, HexToInt(c.text)) << c.text;
}

TEST(NumberAndPathTest, IntToText) {
  // Hex output pads to eight uppercase digits after 0x, and negatives print their 32-bit pattern.
  EXPECT_EQ("0x000000FF", IntToHexString(255));
  EXPECT_EQ("0x00000000", IntToHexString(0));
  EXPECT_EQ("0xFFFFFFFF", IntToHexString(-1));
  EXPECT_EQ("0x80000000", IntToHexString(INT32_MIN));
  EXPECT_EQ("-42", IntToString(-42));
}

TEST(NumberAndPathTest, ParseAngle) {
  // One trailing 'd' marks degrees, which are converted to radians, and without it the number is
  // radians. Trace: " 2.5e1d" skips the space and reads 25, then the 'd' gives 25 × π/180 ≈
  // 0.4363. "90dd" stays 90, and "d90" or text with no number gives 0.
  struct Case {
    const char* text;
    float radians;
  } cases[] = {{"90d", 1.5707963f}, {"1.5", 1.5f}, {"-180d", -3.1415926f}, {"abc", 0.0f},
               {"d90", 0.0f},       {"90dd", 90.0f}, {"", 0.0f},          {" 2.5e1d", 0.43633232f}};
  for (const Case& c : cases) EXPECT_NEAR(c.radians, ParseAngle(c.text), 1e-6) << c.text;
}

TEST(NumberAndPathTest, NumbersIgnoreTheUserLocale) {
  // The string setlocale returns can be overwritten by the next call, so it is copied before the
  // locale changes, and a null result falls back to "C".
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  // A decimal-comma locale, where one is installed.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    // When none of these is installed, the checks run under the current locale.
    if (std::setlocale(LC_NUMERIC, name)) break;
  }
  EXPECT_EQ("0.800000", FormatFixed(0.8, 6));
  EXPECT_EQ("-12.3", FormatFixed(-12.34, 1));
  EXPECT_DOUBLE_EQ(1.5, ParseLeadingDouble(" 1.5xyz"));
  EXPECT_DOUBLE_EQ(0.0, ParseLeadingDouble("x1.5"));
  EXPECT_FLOAT_EQ(1.5707963f, ParseAngle("90d"));
  // Leading spaces and a sign are accepted, reading stops at the first non-digit, and values
  // beyond 32 bits clamp to INT32_MAX or INT32_MIN.
  struct Case {
    const char* text;
    int value;
  } ints[] = {{"12abc", 12}, {"abc", 0}, {"  -7", -7}, {"+3", 3}, {"99999999999", INT32_MAX},
              {"-99999999999", INT32_MIN}};
  for (const Case& c : ints) EXPECT_EQ(c.value, ParseLeadingInt(c.text)) << c.text;
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberAndPathTest, MakeAbsolutePath) {
  // Relative paths are joined to the application folder and slashes become backslashes, while a
  // drive letter or leading '/' marks a path as already absolute.
  const std::string saved = port::os::paths::ApplicationFolder();
  port::os::paths::SetApplicationFolder("/games/ombrisca/");
  struct Case {
    const char* path;
    const char* absolute;
  } cases[] = {{"data/x", "\\games\\ombrisca\\data\\x"},
               {"\\data\\x", "\\games\\ombrisca\\\\data\\x"},  // a leading '\' stays relative
               {"C:/x/y", "C:\\x\\y"},
               {"/home/u/.local/share/save.xml", "\\home\\u\\.local\\share\\save.xml"}};
  for (const Case& c : cases) EXPECT_EQ(c.absolute, MakeAbsolutePath(c.path)) << c.path;
  // What it gives names the same file for the path resolver.
  EXPECT_EQ("/games/ombrisca/data/x", port::os::paths::NativePath(MakeAbsolutePath("data/x")));
  port::os::paths::SetApplicationFolder(saved);
}

TEST(NumberAndPathTest, ToWideString) {
  EXPECT_EQ(u"caf\u00e9 \U0001F600", ToWideString("caf\xc3\xa9 \xf0\x9f\x98\x80"));
  EXPECT_EQ(u"", ToWideString(""));
  // Each of these byte strings is malformed UTF-8, and each must throw a std::exception carrying
  // the fixed message.
  for (const char* bad : {"\xc0\x80", "\xe2\x82", "\xff"}) {
    try {
      ToWideString(bad);
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
      EXPECT_STREQ("La falla!", e.what());
    }
  }
}

}  // namespace
