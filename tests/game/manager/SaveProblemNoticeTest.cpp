// A save that fails is told to the player on screen, once for each kind of
// failure, and once more when saving works again.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/SaveProblemNotice.h"
#include "port/os/AtomicFile.h"
#include "port/os/fake/RecordingMessageBox.h"
#include "port/testing/FileSizeLimit.h"
#include "port/testing/ScopedServices.h"
#include "tests/game/manager/GameManagerTestSupport.h"

namespace {

using manager_test::GameManagerTest;

// Sends message boxes to a recorder, so each test can see which notices a save showed.
class SaveProblemNoticeTest : public GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    // Set after the base SetUp, so the recorder is in place before any save runs.
    services->messageBox = &boxes;
  }

  port::testing::ScopedServices services;
  port::os::fake::RecordingMessageBox boxes;
};

// Each step gives the disk's condition, whether the save should succeed, and the boxes that step
// alone should add: a repeated failure of the same kind adds none, and the first success after a
// failure adds one.
TEST_F(SaveProblemNoticeTest, EachKindOfFailureIsToldOnceAndSavingAgainOnce) {
  enum class Disk { Fine, Full, Failing };
  struct Step {
    const char* what;
    Disk disk;
    bool saved;
    std::vector<std::string> newBoxes;
  };
  const std::string data = "\"" + saveFolder + "data/\"";
  const std::string lost =
      ".\nThe game goes on and saves again as soon as it can; what you do until then is lost if the game ends first.";
  const Step steps[] = {
      {"a save that works", Disk::Fine, true, {}},
      {"the disk full", Disk::Full, false,
       {"Saving/Your progress cannot be saved in the folder " + data + ": File too large" + lost}},
      {"the disk still full", Disk::Full, false, {}},
      {"another failure", Disk::Failing, false,
       {"Saving/Your progress cannot be saved in the folder " + data + ": Input/output error" + lost}},
      {"saving works again", Disk::Fine, true, {"Saving/Your progress is saved again in the folder " + data + "."}},
      {"and goes on working", Disk::Fine, true, {}},
      {"the disk full once more", Disk::Full, false,
       {"Saving/Your progress cannot be saved in the folder " + data + ": File too large" + lost}},
  };
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  int step = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // A new state value each step gives the save something to write, since unchanged state files
    // are not rewritten.
    gm.GetPlayer("Anna")->gameState.SetState("Step", std::to_string(++step));
    boxes.shown.clear();
    bool saved = false;
    if (s.disk == Disk::Full) {
      // The size cap makes writes fail with "File too large"; it lasts only for this block, so
      // later steps write normally.
      port::testing::FileSizeLimit full(16);
      saved = gm.SavePlayers();
    } else if (s.disk == Disk::Failing) {
      // A sync that fails with EIO stands for a failing disk; the former function is put back, so
      // later steps sync normally.
      const port::os::SyncFunction before = port::os::SetSyncFunction([](int) {
        errno = EIO;
        return -1;
      });
      saved = gm.SavePlayers();
      port::os::SetSyncFunction(before);
    } else {
      saved = gm.SavePlayers();
    }
    EXPECT_EQ(saved, s.saved);
    std::vector<std::string> shown;
    for (const auto& box : boxes.shown) shown.push_back(box.title + "/" + box.text);
    EXPECT_EQ(shown, s.newBoxes);
  }
}

}  // namespace
