// Losing and regaining the focus: the cursor is hidden meanwhile, and the
// display is judged again when the player comes back.
#include "tests/framework/engine/EngineFixture.h"

namespace engine_test {
namespace {

using port::os::PlatformMsg;
using Journal = std::vector<std::string>;

TEST_F(EngineTest, FocusGainJudgesTheDisplayAgain) {
  struct Case {
    const char* name;
    int unlocks;  // workstation unlocks before the focus changes
    int workWidth, workHeight;
    bool logicalMode;  // what the display offers while the window is away
    int focusChanges;
    Journal journal;
    bool windowed;
  };
  const Case cases[] = {
      {"nothing changed", 0, 1920, 1040, true, 1, {"focus lost", "focus gain"}, true},
      {"the work area shrank", 0, 1024, 738, true, 1,
       {"focus lost", "focus gain", "box WARNING/FORCING_FULLSCREEN"}, false},
      {"nothing the game can use", 0, 800, 570, false, 1,
       {"focus lost", "focus gain", "exit", "box ERRORS/RESOLUTION_NOT_SUPPORTED"}, true},
      {"after an unlock, once", 1, 800, 570, false, 1, {"focus lost", "focus gain"}, true},
      {"after an unlock, the second time", 1, 800, 570, false, 2,
       {"focus lost", "focus gain", "focus lost", "focus gain", "exit",
        "box ERRORS/RESOLUTION_NOT_SUPPORTED"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeDisplay(1920, 1080, 1920, 1040, true);
    port::os::paths::Remove(saveFolder + "app.ini");
    ShipIni("[SYSTEM]\nWindowed=1\n");
    TestApp app;
    Configure(app);
    JournalBoxes(app);
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(app.journal.empty());

    for (int i = 0; i < c.unlocks; ++i) events.Push(PlatformMsg::Unlock);
    for (int i = 0; i < c.focusChanges; ++i) {
      events.PushActivate(false);
      events.PushActivate(true);
    }
    bool cursorShownWhileAway = true;
    app.onFocusLost = [&] {
      cursorShownWhileAway = app.mCustomCursorShown;
      ShapeDisplay(1920, 1080, c.workWidth, c.workHeight, c.logicalMode);
    };
    app.Run();
    EXPECT_EQ(app.journal, c.journal);
    EXPECT_FALSE(cursorShownWhileAway);
    EXPECT_TRUE(app.mCustomCursorShown);
    EXPECT_EQ(Kernel()->GetBoolState(Windowed), c.windowed);
  }
}

// Once the game is quitting, coming back judges nothing.
TEST_F(EngineTest, FocusGainWhileQuittingChecksNothing) {
  ShipIni("[SYSTEM]\nWindowed=1\n");
  TestApp app;
  Configure(app);
  JournalBoxes(app);
  ASSERT_TRUE(app.Init());
  app.FocusLost();
  app.mQuit = true;
  ShapeDisplay(800, 600, 800, 570, false);
  app.FocusGain();
  EXPECT_EQ(app.journal, (Journal{"focus lost", "focus gain"}));
}

}  // namespace
}  // namespace engine_test
