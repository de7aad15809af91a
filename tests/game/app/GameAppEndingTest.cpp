// The game ended from outside: a signal that came while a message box was
// open, and a lost display. Both end the game the way its close box does:
// the window mode and the players are saved first.
#include <signal.h>

#include "port/os/DisplayLoss.h"
#include "port/os/Termination.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace game_app_test {
namespace {

// A game whose frames are counted, and which gives up after a few hundred.
class CountedGame : public GameApp {
 public:
  bool Frame(float dt) override {
    if (onFrame) onFrame();
    if (++frames >= kFrameLimit) mQuit = true;
    return GameApp::Frame(dt);
  }
  static constexpr int kFrameLimit = 300;
  int frames = 0;
  std::function<void()> onFrame;
};

// The box at start-up on a machine without a sound card, with a signal that
// comes while it is open.
class SignalDuringTheBox : public port::os::IMessageBox {
 public:
  void Show(const std::string& title, const std::string& text, port::os::MessageBoxKind) override {
    shown.push_back(title + "/" + text);
    port::os::RequestTermination(SIGTERM);
  }
  std::vector<std::string> shown;
};

class EndingGameTest : public GameAppTest {
 protected:
  EndingGameTest() {
    port::os::ForgetTerminationRequests();
    // Nothing in the game ends it by itself.
    const std::string init = engine_test::ReadFile(appFolder + "data/Scripts/GameInit.lua");
    WriteScript("GameInit.lua", init + "\nfunction StartApplication() end\n");
  }
  ~EndingGameTest() override { port::os::ForgetTerminationRequests(); }

  // A player saved by an earlier start, who has found one thing since.
  void PlayerWithUnsavedProgress(GameApp& app) {
    CGameManager& manager = Kestrum::CSingleton<CGameManager>::Instance();
    if (!manager.GetPlayer("Anna")) {
      ASSERT_TRUE(manager.AddPlayer("Anna"));
      ASSERT_TRUE(manager.SetCurrPlayer("Anna"));
      ASSERT_TRUE(manager.SavePlayers());
    }
    manager.GetPlayer("Anna")->gameState.SetState("found", "amulet");
    ASSERT_EQ(StateFile().find("amulet"), std::string::npos);
  }
  std::string StateFile() const { return engine_test::ReadFile(saveFolder + "data/Anna_state.xml"); }
};

TEST_F(EndingGameTest, ASignalWhileTheSoundCardBoxIsOpenEndsTheGameTheNormalWay) {
  SignalDuringTheBox box;
  services->messageBox = &box;
  audio.noDevice = true;
  CountedGame game;
  ASSERT_TRUE(game.Init());
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_NE(box.shown[0].find("Sound Card not detected"), std::string::npos);
  PlayerWithUnsavedProgress(game);

  EXPECT_TRUE(game.Run());
  EXPECT_EQ(game.frames, 0) << "the loop ran on after the request";
  EXPECT_NE(StateFile().find("amulet"), std::string::npos) << "the player was not saved";
  EXPECT_NE(engine_test::ReadFile(saveFolder + "app.ini").find("Windowed="), std::string::npos);
  EXPECT_TRUE(HasRow("Info: The game ends on a request from the system (signal 15)."));
}

// What the display's library does when its connection breaks in a frame.
TEST_F(EndingGameTest, ALostDisplaySavesWhatTheGameHoldsAndEndsTheProcess) {
  CountedGame game;
  ASSERT_TRUE(game.Init());
  PlayerWithUnsavedProgress(game);
  game.onFrame = [] { port::os::EndOnLostDisplay(); };
  EXPECT_EXIT(game.Run(), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(StateFile().find("amulet"), std::string::npos) << "the player was not saved";
  EXPECT_TRUE(HasRow("Warning: The connection to the display is lost: the game saves and ends."));
}

}  // namespace
}  // namespace game_app_test
