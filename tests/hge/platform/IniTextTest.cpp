/*
 * Checks IniText, an in-memory INI document, and the ReadIniValue and WriteIniValue file helpers
 * built on the same rules. Reads are checked against a table of section and key lookups, and
 * writes by comparing the whole rewritten text. The file tests work in a temporary folder from the
 * headless test support. Section and key names match without regard to case, and the first
 * matching section wins for both reading and writing.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlatformFixtures.h"
#include "platform/IniText.h"
#include "port/testing/Headless.h"

namespace {

// Covers a comment line, spaces around keys and values, both quote kinds, an empty value, a line
// without '=', a blank line, and a second section whose name differs from the first only in case.
const char kAppIni[] =
    "; shipped settings\r\n"
    "[SYSTEM]\r\n"
    "Windowed = 1\r\n"
    "  SoundVolume=0.5  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "\r\n"
    "[Other]\r\n"
    "Windowed=7\r\n"
    "[system]\r\n"
    "Windowed=9\r\n";

TEST(IniTextTest, ReadsLikeTheProfileFunctions) {
  const IniText ini(kAppIni);
  // Each case gives the expected result of Get, and the value is compared only when found is true.
  struct Case {
    const char* section;
    const char* key;
    bool found;
    const char* value;
  } cases[] = {
      {"SYSTEM", "Windowed", true, "1"},      {"system", "WINDOWED", true, "1"},  // first match wins
      {"SYSTEM", "SoundVolume", true, "0.5"}, {"SYSTEM", "Quoted", true, "  spaced  "},
      {"SYSTEM", "Single", true, "x"},        {"SYSTEM", "Empty", true, ""},
      {"SYSTEM", "NoEquals", false, ""},      {"SYSTEM", "; shipped settings", false, ""},
      {"Other", "Windowed", true, "7"},       {"SYSTEM", "Missing", false, ""},
      {"Missing", "Windowed", false, ""},
  };
  for (const Case& c : cases) {
    std::string value;
    EXPECT_EQ(c.found, ini.Get(c.section, c.key, value)) << c.section << "/" << c.key;
    if (c.found) {
      EXPECT_EQ(c.value, value) << c.section << "/" << c.key;
    }
  }
}

TEST(IniTextTest, WritesInPlaceAndKeepsEverythingElse) {
  IniText ini(kAppIni);
  ini.Set("system", "windowed", "0");              // replaced, spelling of the file kept
  ini.Set("SYSTEM", "MusicVolume", "0.800000");    // appended to its section
  ini.Set("New", "Key", "v");                      // a new section at the end
  ini.Set("SYSTEM", "Injected", "1\r\nWindowed=1");  // a line break ends the value
  // Trace: the Windowed line is rewritten as key=value, keeping the file's key spelling but
  // dropping its spaces. MusicVolume and Injected go after NoEquals, ahead of the blank line that
  // ends the section. [New] gets a blank line before it, and [system] is untouched.
  const std::string text = ini.Text();
  EXPECT_EQ(
      "; shipped settings\r\n[SYSTEM]\r\nWindowed=0\r\n  SoundVolume=0.5  \r\nQuoted=\"  spaced  \"\r\n"
      "Single='x'\r\nEmpty=\r\nNoEquals\r\nMusicVolume=0.800000\r\nInjected=1\r\n\r\n[Other]\r\n"
      "Windowed=7\r\n[system]\r\nWindowed=9\r\n\r\n[New]\r\nKey=v\r\n",
      text);
  std::string value;
  // Re-reading the output shows the rewritten line is still found first, ahead of Windowed=9 under
  // [system].
  EXPECT_TRUE(IniText(text).Get("SYSTEM", "Windowed", value));
  EXPECT_EQ("0", value);

  // Appended lines use the line ending the text already has, and empty text gets CRLF.
  IniText unix("[A]\nx=1\n");
  unix.Set("A", "y", "2");
  EXPECT_EQ("[A]\nx=1\ny=2\n", unix.Text());
  IniText fresh;
  fresh.Set("SYSTEM", "Windowed", "1");
  EXPECT_EQ("[SYSTEM]\r\nWindowed=1\r\n", fresh.Text());
}

TEST(IniTextTest, FileRoundTrip) {
  const std::string folder = port::testing::MakeTempFolder("ini");
  const std::string path = folder + "app.ini";
  std::string value;
  // Reading a file that does not exist yet returns false, and the first write creates it.
  EXPECT_FALSE(ReadIniValue(path, "SYSTEM", "Windowed", value));
  ASSERT_TRUE(WriteIniValue(path, "SYSTEM", "Windowed", "1"));
  ASSERT_TRUE(WriteIniValue(path, "SYSTEM", "SoundVolume", "0.250000"));
  ASSERT_TRUE(WriteIniValue(path, "SYSTEM", "Windowed", "0"));
  // The third write replaced the first line in place instead of adding a second Windowed line.
  EXPECT_EQ("[SYSTEM]\r\nWindowed=0\r\nSoundVolume=0.250000\r\n", platform_test::ReadFile(path));
  EXPECT_TRUE(ReadIniValue(path, "system", "soundvolume", value));
  EXPECT_EQ("0.250000", value);
  // Writes return false when the folder is missing or the path is empty.
  EXPECT_FALSE(WriteIniValue(folder + "missing/app.ini", "SYSTEM", "Windowed", "1"));
  EXPECT_FALSE(WriteIniValue("", "SYSTEM", "Windowed", "1"));
}

// A byte-order mark (written back as found), and a huge line, which is not
// held whole, before the section.
TEST(IniTextTest, FileWithAByteOrderMarkOrAHugeLineReadsLikeAnyOther) {
  const std::string folder = port::testing::MakeTempFolder("ini-odd");
  const std::string path = folder + "app.ini";
  std::string value;
  platform_test::WriteFile(path, "\xEF\xBB\xBF[SYSTEM]\r\nWindowed=1\r\n");
  EXPECT_TRUE(ReadIniValue(path, "SYSTEM", "Windowed", value));
  EXPECT_EQ("1", value);
  ASSERT_TRUE(WriteIniValue(path, "SYSTEM", "Widescreen", "1"));
  EXPECT_EQ("\xEF\xBB\xBF[SYSTEM]\r\nWindowed=1\r\nWidescreen=1\r\n", platform_test::ReadFile(path));
  EXPECT_TRUE(IniText("\xEF\xBB\xBF[SYSTEM]\nWindowed=1\n").Get("SYSTEM", "Windowed", value));

  // 3 << 20 makes a comment of 3 × 1,048,576 bytes ahead of the section, and the key after it must
  // still be found.
  platform_test::WriteFile(path, "; " + std::string(3 << 20, 'x') + "\n[SYSTEM]\nWindowed=2\n");
  EXPECT_TRUE(ReadIniValue(path, "SYSTEM", "Windowed", value));
  EXPECT_EQ("2", value);
}

}  // namespace
