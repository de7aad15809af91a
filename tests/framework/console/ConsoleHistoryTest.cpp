// The history file: what is read from it, damaged ones included, and what
// the console writes back.
#include "Kestrum/Core/CConsoleHistory.h"
#include "port/testing/FileSizeLimit.h"
#include "port/testing/Headless.h"
#include "tests/framework/console/ConsoleTestSupport.h"

namespace console_test {
namespace {

using Lines = std::vector<std::string>;
using Kestrum::CConsoleHistory;

// Parse takes the first line as the position and the remaining non-blank lines as commands. When
// the number is missing or larger than the entry count, it clamps the position or treats the
// number line as a command, and marks the result damaged.
TEST(ConsoleHistoryFile, ReadsThePositionAndTheCommandsAndMendsDamage) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t position;
    Lines entries;
    // Whether Parse had to mend the bytes to make a usable history.
    bool damaged;
  };
  // In "position past the end", 9 exceeds the single entry and becomes 1. In "no number", "first"
  // stays a command and the position becomes the entry count, 2.
  const Case cases[] = {
      {"as written", "1\nfirst\nsecond\n", 1, {"first", "second"}, false},
      {"nothing selected", "2\nfirst\nsecond\n", 2, {"first", "second"}, false},
      {"empty", "", 0, {}, false},
      {"last line without a break", "0\nonly", 0, {"only"}, false},
      {"written on Windows", "1\r\nfirst\r\nsecond\r\n", 1, {"first", "second"}, false},
      {"blank lines", "1\n\n\nfirst\n\n", 1, {"first"}, false},
      {"carriage returns at line ends", "1\nfirst\r\r\n\r\r\n", 1, {"first"}, false},
      {"position past the end", "9\nfirst\n", 1, {"first"}, true},
      {"position too large for any number", "99999999999999999999999999\na\nb\n", 2, {"a", "b"}, true},
      {"number only", "4", 0, {}, true},
      {"one character after the number is skipped", "1xab\ncd\n", 1, {"ab", "cd"}, false},
      {"no number", "first\nsecond\n", 2, {"first", "second"}, true},
      {"negative number", "-1\nfirst\n", 2, {"-1", "first"}, true},
      {"binary", std::string("\0\xff\n\x01", 4), 2, {std::string("\0\xff", 2), "\x01"}, true},
  };
  for (const Case& c : cases) {
    const CConsoleHistory history = CConsoleHistory::Parse(c.bytes);
    EXPECT_EQ(history.position, c.position) << c.what;
    EXPECT_EQ(history.entries, c.entries) << c.what;
    EXPECT_EQ(history.damaged, c.damaged) << c.what;
    // What is written back reads the same.
    const CConsoleHistory again = CConsoleHistory::Parse(history.Format());
    EXPECT_EQ(again.position, history.position) << c.what;
    EXPECT_EQ(again.entries, history.entries) << c.what;
    EXPECT_FALSE(again.damaged) << c.what;
  }
}

class ConsoleHistoryTest : public ::testing::Test {
 protected:
  // The console calls these script hooks, so they must exist; here they do nothing.
  ConsoleHistoryTest() { world.Lua("function RegisterConsoleCommands() end function ProcessConsoleCommand() end"); }
  ConsoleWorld world;
};

// A write that a full disk cuts short leaves the previous file whole; a cut
// line would read back as a command.
TEST(ConsoleHistoryFile, AWriteCutShortLeavesThePreviousHistory) {
  const std::string path = port::testing::MakeTempFolder("history") + "ConsoleHistory.txt";
  CConsoleHistory saved;
  saved.entries = {"look", "take key"};
  saved.position = 2;
  // This first, complete file is the one the cut-short write below must leave in place.
  ASSERT_TRUE(saved.Save(path));
  CConsoleHistory longer = saved;
  longer.entries.push_back("RunFile(\"cheats.txt\")");
  longer.position = 3;
  {
    // The limit allows the earlier file's size plus four bytes. The added command is longer than
    // that, so the write cannot finish and Save reports failure.
    port::testing::FileSizeLimit diskFull(saved.Format().size() + 4);
    EXPECT_FALSE(longer.Save(path));
  }
  // Load finds the earlier two commands and position 2, unharmed by the failed attempt.
  const CConsoleHistory read = CConsoleHistory::Load(path);
  EXPECT_EQ(read.entries, saved.entries);
  EXPECT_EQ(read.position, 2u);
  EXPECT_FALSE(read.damaged);
}

TEST_F(ConsoleHistoryTest, TheHistoryOutlivesTheConsole) {
  CConsole* console = CConsole::Instance();
  for (const char* line : {"first", "second"}) {
    Type(*console, line);
    Enter(*console);
  }
  // With two entries, position 2 selects nothing. Up moves it to 1, which is the number written on
  // stop.
  Press(*console, KeyDown(vk::Up));
  world.StopEngine();
  EXPECT_EQ(world.ReadFile(world.HistoryPath()), "1\nfirst\nsecond\n");

  world.StartEngine();
  console = CConsole::Instance();
  EXPECT_EQ(console->GetHistory(), (Lines{"first", "second"}));
  // The restored position is 1, so Up moves to 0 and shows "first".
  Press(*console, KeyDown(vk::Up));
  EXPECT_EQ(console->GetInputLine(), "first");
  world.Lua("Console:ClearHistory()");
  EXPECT_TRUE(console->GetHistory().empty());
  EXPECT_EQ(console->GetHistoryPosition(), 0u);
  world.StopEngine();
  EXPECT_EQ(world.ReadFile(world.HistoryPath()), "0\n");
  EXPECT_TRUE(world.WarningRows().empty());
}

TEST_F(ConsoleHistoryTest, ADamagedFileIsReportedAndNeverReadPastItsEnd) {
  world.StopEngine();
  // Position 7 points past the single entry, so the console clamps it to 1 and warns once, naming
  // the file.
  world.WriteFile(world.HistoryPath(), "7\nonly\n");
  world.StartEngine();
  CConsole* console = CConsole::Instance();
  EXPECT_EQ(console->GetHistoryPosition(), 1u);
  ASSERT_EQ(world.WarningRows().size(), 1u);
  EXPECT_NE(world.WarningRows()[0].find("ConsoleHistory.txt"), std::string::npos);
  // The first Up moves from 1 to 0. The second stays at 0, so "only" shows both times and the
  // written position is 0.
  for (const char* expected : {"only", "only"}) {
    Press(*console, KeyDown(vk::Up));
    EXPECT_EQ(console->GetInputLine(), expected);
  }
  world.StopEngine();
  EXPECT_EQ(world.ReadFile(world.HistoryPath()), "0\nonly\n");
}

TEST_F(ConsoleHistoryTest, AFolderThatCannotBeWrittenLosesNothingElse) {
  world.StopEngine();
  // The history file now lies in a folder that does not exist, so it cannot be saved. Entered
  // lines still go into the in-memory history.
  world.folder += "missing/";
  world.StartEngine();
  CConsole* console = CConsole::Instance();
  Type(*console, "kept");
  Enter(*console);
  EXPECT_EQ(console->GetHistory(), Lines{"kept"});
  world.StopEngine();
  EXPECT_FALSE(std::ifstream(world.HistoryPath()).good());
}

}  // namespace
}  // namespace console_test
