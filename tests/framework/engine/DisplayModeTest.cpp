// Which display mode the application starts in, on displays of every shape,
// and which switches it allows afterwards.
#include "port/testing/SdlEventFeed.h"
#include "tests/framework/engine/EngineFixture.h"

namespace engine_test {
namespace {

using Journal = std::vector<std::string>;

struct DisplayCase {
  const char* name;
  int width, height;          // screen
  int workWidth, workHeight;  // client area of a maximised window
  bool logicalMode;           // a 32-bit 1024x768 mode exists
  bool windowedAsked;         // the settings file's "Windowed"
  bool started;
  bool windowed;  // the mode it starts in
  Journal journal;
};

class DisplayModeDecision : public EngineTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayModeDecision, StartsInTheModeTheDisplayAllows) {
  const DisplayCase& c = GetParam();
  ShapeDisplay(c.width, c.height, c.workWidth, c.workHeight, c.logicalMode);
  ShipIni(c.windowedAsked ? "[SYSTEM]\nWindowed=1\n" : "[SYSTEM]\nWindowed=0\n");
  TestApp app;
  Configure(app);
  JournalBoxes(app);
  EXPECT_EQ(app.Init(), c.started);
  EXPECT_EQ(app.journal, c.journal);
  EXPECT_EQ(window.Count("Create"), c.started ? 1 : 0);
  if (c.started) {
    EXPECT_EQ(Kernel()->GetBoolState(Windowed), c.windowed);
    EXPECT_EQ(window.mode, c.windowed ? port::os::WindowMode::Windowed
                                      : port::os::WindowMode::FullScreen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, DisplayModeDecision,
    ::testing::Values(
        DisplayCase{"WindowFits", 1920, 1080, 1920, 1040, true, true, true, true, {}},
        DisplayCase{"FullScreenAsAsked", 1920, 1080, 1920, 1040, true, false, true, false, {}},
        DisplayCase{"TaskBarMakesTheWindowTooLarge", 1024, 768, 1024, 738, true, true, true, false,
                    {"box WARNING/FORCING_FULLSCREEN"}},
        DisplayCase{"TooLargeButFullScreenAlready", 1024, 768, 1024, 738, true, false, true, false, {}},
        DisplayCase{"NoModeOfTheLogicalSize", 1920, 1080, 1920, 1040, false, false, true, true,
                    {"box WARNING/FORCING_WINDOW"}},
        DisplayCase{"NeitherWindowNorMode", 800, 600, 800, 570, false, true, false, false,
                    {"box ERRORS/RESOLUTION_NOT_SUPPORTED"}},
        DisplayCase{"PortraitWindowFits", 1200, 1920, 1200, 1880, true, true, true, true, {}},
        DisplayCase{"PortraitHasNoFullScreen", 1200, 1920, 1200, 1880, true, false, true, true,
                    {"box WARNING/FORCING_WINDOW"}},
        DisplayCase{"PortraitTooNarrow", 768, 1366, 768, 1326, true, true, false, false,
                    {"box ERRORS/RESOLUTION_NOT_SUPPORTED"}}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

// Alt+Enter and the application's own switch, after a start on the display
// given. The refusal on a portrait display goes to a system box; the one for
// a window too large goes through DisplayMessage (the scripts, in the game).
TEST_F(EngineTest, SwitchesAreRefusedWhereTheyCannotWork) {
  struct Case {
    const char* name;
    int width, height, workWidth, workHeight;
    bool windowedAsked;
    int altEnters;
    Journal journal;  // after the start-up
    bool windowed;    // at the end
  };
  const Case cases[] = {
      {"landscape, there and back", 1920, 1080, 1920, 1040, true, 2,
       {"full screen change", "full screen change"}, true},
      {"window too large", 1024, 768, 1024, 738, true, 1,
       {"message WARNING/CANNOT_SWITCH_WINDOWED"}, false},
      {"portrait", 1200, 1920, 1200, 1880, true, 1, {"box WARNING/FULLSCREEN_NOT_SUPPORTED"}, true},
  };
  ShipIni("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window = port::os::fake::RecordingWindow{};
    ShapeDisplay(c.width, c.height, c.workWidth, c.workHeight, true);
    port::os::paths::Remove(saveFolder + "app.ini");
    ShipIni(c.windowedAsked ? "[SYSTEM]\nWindowed=1\n" : "[SYSTEM]\nWindowed=0\n");
    TestApp app;
    Configure(app);
    JournalBoxes(app);
    ASSERT_TRUE(app.Init());
    app.journal.clear();

    keyboard.SetDown(vk::Alt);
    app.quitAfter = c.altEnters;
    app.onFrame = [this](int) { events.PushKey(port::os::PlatformMsg::SysKeyDown, vk::Enter); };
    events.PushKey(port::os::PlatformMsg::SysKeyDown, vk::Enter);
    app.Run();
    keyboard.Clear();
    events.pending.clear();
    EXPECT_EQ(app.journal, c.journal);
    EXPECT_EQ(Kernel()->GetBoolState(Windowed), c.windowed);
  }
}

// Alt+Enter pressed and let go again between two frames: SDL's queue holds
// all four keys by then, and the keyboard shows no Alt any more when the
// frame reads the Enter. Each Enter pressed with Alt switches, as it came.
TEST_F(EngineTest, AnAltEnterWithinOneFrameSwitches) {
  using Feed = port::testing::SdlEventFeed;
  Feed feed;
  ASSERT_TRUE(feed.Ready());
  ShapeDisplay(1920, 1080, 1920, 1040, true);
  ShipIni("[SYSTEM]\nWindowed=1\n");
  TestApp app;
  Configure(app);
  JournalBoxes(app);
  ASSERT_TRUE(app.Init());
  app.journal.clear();
  services->events = &feed.Source();
  const Feed::Held alt{false, true};
  for (int frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE(frame);
    feed.Key(true, Feed::kLeftAlt, alt);
    feed.Key(true, Feed::kEnter, alt);
    feed.Key(false, Feed::kEnter, alt);
    feed.Key(false, Feed::kLeftAlt);
    app.quitAfter = app.frames + 1;
    app.mQuit = false;
    app.Run();
    EXPECT_EQ(app.journal, Journal(frame, "full screen change"));
    EXPECT_EQ(Kernel()->GetBoolState(Windowed), frame == 2);
  }
}

TEST_F(EngineTest, SetFullScreenIsSilentWhenAskedAndNeverNotifies) {
  struct Case {
    const char* name;
    int width, height, workWidth, workHeight;
    bool windowedAsked, fullScreen, silent;
    Journal journal;
    bool windowed;
  };
  const Case cases[] = {
      {"to full screen", 1920, 1080, 1920, 1040, true, true, false, {}, false},
      {"to window", 1920, 1080, 1920, 1040, false, false, false, {}, true},
      {"the mode it is in", 1920, 1080, 1920, 1040, true, false, false, {}, true},
      {"portrait", 1200, 1920, 1200, 1880, true, true, false,
       {"message WARNING/FULLSCREEN_NOT_SUPPORTED"}, true},
      {"portrait, silent", 1200, 1920, 1200, 1880, true, true, true, {}, true},
      {"window too large", 1024, 768, 1024, 738, false, false, false,
       {"message WARNING/CANNOT_SWITCH_WINDOWED"}, false},
      {"window too large, silent", 1024, 768, 1024, 738, false, false, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeDisplay(c.width, c.height, c.workWidth, c.workHeight, true);
    port::os::paths::Remove(saveFolder + "app.ini");
    ShipIni(c.windowedAsked ? "[SYSTEM]\nWindowed=1\n" : "[SYSTEM]\nWindowed=0\n");
    TestApp app;
    Configure(app);
    JournalBoxes(app);
    ASSERT_TRUE(app.Init());
    app.journal.clear();
    app.SetFullScreen(c.fullScreen, c.silent);
    EXPECT_EQ(app.journal, c.journal);
    EXPECT_EQ(Kernel()->GetBoolState(Windowed), c.windowed);
    EXPECT_EQ(app.IsFullScreen(), !c.windowed);
  }
}

}  // namespace
}  // namespace engine_test
