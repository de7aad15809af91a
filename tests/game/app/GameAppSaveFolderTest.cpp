// The save folder belongs to one copy of the game at a time, and the
// settings there give the scripts their limits.
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "Kestrum/Core/ScriptLimits.h"
#include "platform/SaveProblemNotice.h"
#include "port/os/InstanceLock.h"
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

  {
    GameApp second;
    EXPECT_FALSE(second.Init());
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Warning/The game is already running."});
  EXPECT_TRUE(HasRow("Warning: The game is already running: its save folder "));
  EXPECT_EQ(FolderState(saveFolder), before);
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

TEST_F(GameAppTest, TheScriptsLimitsComeFromTheSettings) {
  using Kestrum::ScriptLimits;
  struct Case {
    const char* ini;
    double seconds;
    std::size_t megabytes;
  };
  const Case cases[] = {
      {"[SYSTEM]\nWindowed=1\n", ScriptLimits::kDefaultTimeBudget, ScriptLimits::kDefaultMemoryLimitMb},
      {"[SYSTEM]\nWindowed=1\nScriptTimeLimit=2.5\nScriptMemoryLimit=64\n", 2.5, 64},
      {"[SYSTEM]\nWindowed=1\nScriptTimeLimit=0\nScriptMemoryLimit=0\n", 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    engine_test::WriteFile(saveFolder + "app.ini", c.ini);
    {
      GameApp game;
      ASSERT_TRUE(game.Init());
      EXPECT_EQ(ScriptLimits::TimeBudget(), c.seconds);
      EXPECT_EQ(ScriptLimits::MemoryLimit(), c.megabytes << 20);
    }
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
  }
  ScriptLimits::SetTimeBudget(ScriptLimits::kDefaultTimeBudget);
  ScriptLimits::SetMemoryLimit(ScriptLimits::kDefaultMemoryLimitMb << 20);
}

}  // namespace
}  // namespace game_app_test
