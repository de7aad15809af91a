// The save folder belongs to one copy of the game at a time, and the
// settings there give the scripts their limits.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "Kestrum/Core/ScriptLimits.h"
#include "Kestrum/Core/ScriptWatchdog.h"
#include "platform/SaveProblemNotice.h"
#include "port/os/InstanceLock.h"
#include "port/testing/SystemFixtures.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace game_app_test {
namespace {

using port::os::InstanceLock;

// Every file of the folder but the game log (which the refused copy writes
// its row into) with its content and its inode, which changes when a file
// is written anew.
std::map<std::string, std::string> FolderState(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    if (!entry.is_regular_file() || entry.path().filename() == "Log.html") continue;
    struct stat info {};
    stat(path.c_str(), &info);
    files[path] = std::to_string(info.st_ino) + ":" + engine_test::ReadFile(path);
  }
  return files;
}

TEST_F(GameAppTest, ASecondCopyOnTheSameSaveFolderSaysSoAndEndsWithoutWritingAnything) {
  {
    GameApp first;
    ASSERT_TRUE(first.Init());
    ASSERT_TRUE(Kestrum::CSingleton<CGameManager>::Instance().AddPlayer("Anna"));
    first.PerformExit();
  }
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
  // As in a new process: the caches let the first copy's kernel go.
  CStringTable::GetInstance().Load("no-such-table.csv");
  Kestrum::CResourceManager::GetInstance().Clear();
  ASSERT_EQ(Kernel(), nullptr);
  boxes.shown.clear();
  // The first copy, still running in another process.
  InstanceLock running;
  ASSERT_EQ(running.Take(saveFolder + "app.lock"), InstanceLock::Result::Held);
  const auto before = FolderState(saveFolder);
  ASSERT_TRUE(before.count(saveFolder + "data/Anna_state.xml"));
  std::vector<std::string> rowsBefore;
  {
    GameApp second;
    rowsBefore = Rows();
    EXPECT_FALSE(second.Init());
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Warning/The game is already running."});
  EXPECT_EQ(FolderState(saveFolder), before);
  // Its refusal is its only row: no teardown of its own reads as if the
  // running game had ended.
  std::vector<std::string> rowsAfter = Rows();
  ASSERT_EQ(rowsAfter.size(), rowsBefore.size() + 1);
  EXPECT_EQ(rowsAfter.back().rfind("Warning: The game is already running: its save folder ", 0), 0u) << rowsAfter.back();
  rowsAfter.pop_back();
  EXPECT_EQ(rowsAfter, rowsBefore);
}

// A save folder that holds the players' files but fails the write probe at
// the next start stays the game's: the players are there, and the player is
// told that saves will fail instead of finding them gone.
TEST_F(GameAppTest, ASaveFolderHoldingThePlayersStaysInUseWhenItCannotBeWritten) {
  {
    GameApp first;
    ASSERT_TRUE(first.Init());
    ASSERT_TRUE(Kestrum::CSingleton<CGameManager>::Instance().AddPlayer("Anna"));
    first.PerformExit();
  }
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
  CStringTable::GetInstance().Load("no-such-table.csv");
  Kestrum::CResourceManager::GetInstance().Clear();
  boxes.shown.clear();
  SaveProblemNotice::Instance().Reset();
  // The probe's file cannot be made there: a folder is in its place.
  std::filesystem::create_directories(saveFolder + "writetest.dat");

  GameApp second;
  EXPECT_EQ(second.GetSaveFolder(), saveFolder);
  ASSERT_TRUE(second.Init());
  EXPECT_EQ(Kestrum::CSingleton<CGameManager>::Instance().GetProfilesCount(), 1);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes()[0].rfind("Saving/Your progress cannot be saved in the folder \"" + saveFolder + "\": Is a directory.", 0),
            0u)
      << Boxes()[0];
  SaveProblemNotice::Instance().Reset();
}

TEST_F(GameAppTest, TheRunningGameHoldsItsSaveFolderUntilItIsGone) {
  InstanceLock other;
  {
    GameApp game;
    ASSERT_TRUE(game.Init());
    EXPECT_EQ(other.Take(saveFolder + "app.lock"), InstanceLock::Result::InUse);
  }
  EXPECT_EQ(other.Take(saveFolder + "app.lock"), InstanceLock::Result::Held);
}

// Something that is not a file in the lock's place must not let a second
// copy start beside the first: it is set aside and the lock is taken.
TEST_F(GameAppTest, WhatIsNotAFileInTheLocksPlaceIsSetAsideAndTheLockTaken) {
  namespace fs = std::filesystem;
  const std::string lock = saveFolder + "app.lock";
  struct Case {
    const char* what;
    std::function<bool()> make;
    fs::file_type keptAs;
  } cases[] = {
      {"a folder", [&] { return fs::create_directory(lock); }, fs::file_type::directory},
      {"a socket", [&] { return port::testing::MakeSocketAt(lock); }, fs::file_type::socket},
      {"a link to a folder",
       [&] {
         fs::create_directories(saveFolder + "target");
         return symlink((saveFolder + "target").c_str(), lock.c_str()) == 0;
       },
       fs::file_type::symlink},
      {"a link into a missing folder",
       [&] { return symlink((saveFolder + "missing/app.lock").c_str(), lock.c_str()) == 0; },
       fs::file_type::symlink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.make());
    {
      GameApp game;
      ASSERT_TRUE(game.Init());
      InstanceLock other;
      EXPECT_EQ(other.Take(lock), InstanceLock::Result::InUse);
    }
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(saveFolder)) {
      if (entry.path().filename().string().rfind("app.lock.not-a-file-", 0) == 0) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), c.keptAs);
    EXPECT_TRUE(HasRow("Warning: \"" + lock + "\" was not a file; it is kept as \"" + aside[0].string() + "\""));
    EXPECT_TRUE(fs::is_regular_file(lock));
    fs::remove_all(aside[0]);
    fs::remove(lock);
  }
}

// Only an explicit 0 turns a limit off; any other value that is not a number
// in the limit's range takes the default and says so. The watchdog's grace
// cannot be turned off: its 0 takes the default too.
TEST_F(GameAppTest, TheScriptsLimitsComeFromTheSettings) {
  using Kestrum::ScriptLimits;
  using Kestrum::ScriptWatchdog;
  struct Case {
    const char* time;    // nullptr: the key is missing
    const char* memory;
    const char* grace;
    double seconds;
    std::size_t megabytes;
    double graceSeconds;
    std::vector<std::string> warnings;
  };
  const double kTime = ScriptLimits::kDefaultTimeBudget;
  const std::size_t kMemory = ScriptLimits::kDefaultMemoryLimitMb;
  const double kGrace = ScriptWatchdog::kDefaultGrace;
  const std::string timeWarning = " is not a number of seconds from 1 to 3600, nor 0 for no limit; the default 30 is used";
  const std::string memoryWarning =
      " is not a number of megabytes from 16 to 1048576, nor 0 for no limit; the default 256 is used";
  const std::string graceWarning = " is not a number of seconds from 1 to 3600; the default 5 is used";
  const Case cases[] = {
      {nullptr, nullptr, nullptr, kTime, kMemory, kGrace, {}},
      {"", "", "", kTime, kMemory, kGrace,
       {"ScriptTimeLimit=" + timeWarning, "ScriptMemoryLimit=" + memoryWarning, "ScriptWatchdogGrace=" + graceWarning}},
      {"2.5", "64", "2.5", 2.5, 64, 2.5, {}},
      {"0", "0", "0", 0.0, 0, kGrace, {"ScriptWatchdogGrace=0" + graceWarning}},
      {"3600", "16", "1", 3600.0, 16, 1.0, {}},
      {"-1", "0.0001", "-1", kTime, kMemory, kGrace,
       {"ScriptTimeLimit=-1" + timeWarning, "ScriptMemoryLimit=0.0001" + memoryWarning,
        "ScriptWatchdogGrace=-1" + graceWarning}},
      {"nan", "-5", "0.5", kTime, kMemory, kGrace,
       {"ScriptTimeLimit=nan" + timeWarning, "ScriptMemoryLimit=-5" + memoryWarning,
        "ScriptWatchdogGrace=0.5" + graceWarning}},
      {"1e308", "abc", "inf", kTime, kMemory, kGrace,
       {"ScriptTimeLimit=1e308" + timeWarning, "ScriptMemoryLimit=abc" + memoryWarning,
        "ScriptWatchdogGrace=inf" + graceWarning}},
      {"abc", "1e308", nullptr, kTime, kMemory, kGrace,
       {"ScriptTimeLimit=abc" + timeWarning, "ScriptMemoryLimit=1e308" + memoryWarning}},
      {"0.5", "inf", nullptr, kTime, kMemory, kGrace,
       {"ScriptTimeLimit=0.5" + timeWarning, "ScriptMemoryLimit=inf" + memoryWarning}},
      {"30s", "0x100", nullptr, kTime, kMemory, kGrace,
       {"ScriptTimeLimit=30s" + timeWarning, "ScriptMemoryLimit=0x100" + memoryWarning}},
  };
  for (const Case& c : cases) {
    std::string ini = "[SYSTEM]\nWindowed=1\n";
    if (c.time) ini += std::string("ScriptTimeLimit=") + c.time + "\n";
    if (c.memory) ini += std::string("ScriptMemoryLimit=") + c.memory + "\n";
    if (c.grace) ini += std::string("ScriptWatchdogGrace=") + c.grace + "\n";
    SCOPED_TRACE(ini);
    engine_test::WriteFile(saveFolder + "app.ini", ini);
    clock.Advance(60000);  // each game starts apart, as a player starts them
    const size_t rowsBefore = Rows().size();
    {
      GameApp game;
      ASSERT_TRUE(game.Init());
      EXPECT_EQ(ScriptLimits::TimeBudget(), c.seconds);
      EXPECT_EQ(ScriptLimits::MemoryLimit(), c.megabytes << 20);
      EXPECT_EQ(ScriptWatchdog::Grace(), c.graceSeconds);
    }
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    std::vector<std::string> warnings;
    const std::vector<std::string> rows = Rows();
    for (size_t i = rowsBefore; i < rows.size(); ++i) {
      if (rows[i].rfind("Warning: The setting ", 0) == 0) warnings.push_back(rows[i].substr(21));
    }
    EXPECT_EQ(warnings, c.warnings);
  }
  ScriptWatchdog::SetGrace(ScriptWatchdog::kDefaultGrace);
  ScriptLimits::SetTimeBudget(ScriptLimits::kDefaultTimeBudget);
  ScriptLimits::SetMemoryLimit(ScriptLimits::kDefaultMemoryLimitMb << 20);
}

}  // namespace
}  // namespace game_app_test
