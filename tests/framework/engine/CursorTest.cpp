// Cursor modes, the current cursor, the mouse leaving the window, and the
// render context's frame numbers.
#include <memory>

#include "hge/RenderContext.h"
#include "hge/hgeAnimation.h"
#include "tests/framework/engine/EngineFixture.h"

namespace engine_test {
namespace {

using Kestrum::CCursor;

class CursorTest : public EngineTest {
 protected:
  void SetUp() override {
    ShipIni("[SYSTEM]\nWindowed=1\n");
    Configure(app);
    ASSERT_TRUE(app.Init());
  }
  TestApp app;
};

TEST_F(CursorTest, EachModeSetsTheKernelsCursor) {
  struct Case {
    int mode;
    bool hideCursor;
    CursorHandle cursor;
  };
  // From mode 2 on: every mode in turn, then an unknown one that only sticks.
  const Case cases[] = {{0, true, 0},  {3, false, 77}, {1, true, 0},
                        {4, false, 0}, {3, false, 77}, {2, false, 0},
                        {9, false, 0}};
  app.SetCursor(std::make_shared<CCursor>("CursorGlass", nullptr, 77));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    app.SetCursorMode(c.mode);
    EXPECT_EQ(app.GetCursorMode(), c.mode);
    EXPECT_EQ(Kernel()->GetBoolState(HideCursor), c.hideCursor);
    EXPECT_EQ(Kernel()->mCursor, c.cursor);
    EXPECT_EQ(window.cursor, c.cursor);
  }
}

TEST_F(CursorTest, TheSameModeOrCursorAgainChangesNothing) {
  auto glass = std::make_shared<CCursor>("CursorGlass", nullptr, 77);
  app.SetCursorMode(Kestrum::CURSOR_SYSTEM);
  app.SetCursor(glass);
  EXPECT_EQ(Kernel()->mCursor, 77u);
  Kernel()->SetWindowCursor(5);
  app.SetCursorMode(Kestrum::CURSOR_SYSTEM);
  app.SetCursor(glass);
  EXPECT_EQ(Kernel()->mCursor, 5u);

  // A new cursor shows its own system cursor only in mode 3.
  app.SetCursor(std::make_shared<CCursor>("CursorDoorLeft", nullptr, 104));
  EXPECT_EQ(Kernel()->mCursor, 104u);
  app.SetCursorMode(Kestrum::CURSOR_CUSTOM);
  app.SetCursor(glass);
  EXPECT_EQ(Kernel()->mCursor, 0u);
  EXPECT_EQ(app.GetCursor(), glass);
}

// With tracking on, the mouse leaving the window hides the program's cursor
// (mode 0) and its return brings the mode back; a cursor already hidden
// stays so.
TEST_F(CursorTest, LeavingTheWindowHidesTheCursorUntilTheMouseReturns) {
  struct Case {
    int mode;
    bool tracking;
    std::vector<int> modes;  // in the frame the mouse is inside, outside, inside
  };
  const Case cases[] = {{1, true, {1, 0, 1}},
                        {3, true, {3, 0, 3}},
                        {0, true, {0, 0, 0}},
                        {1, false, {1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    app.SetCursorMode(c.mode);
    app.SetTrackMouseNotOverWindow(c.tracking);
    std::vector<int> modes;
    std::vector<bool> hidden;
    app.frames = 0;
    app.mQuit = false;
    app.quitAfter = 3;
    app.onFrame = [&](int frame) {
      modes.push_back(app.GetCursorMode());
      hidden.push_back(Kernel()->GetBoolState(HideCursor));
      window.mouseInside = frame != 1;
    };
    window.mouseInside = true;
    app.Run();
    EXPECT_EQ(modes, c.modes);
    if (c.tracking && c.mode != 0) {
      EXPECT_TRUE(hidden[1]) << "nothing shows outside the window";
    }
  }
}

TEST_F(CursorTest, FrameAdvancesAPlayingCursorAnimation) {
  hgeAnimation animation(0, 4, 10.0f, 0.0f, 0.0f, 16.0f, 16.0f);
  app.SetCursor(std::make_shared<CCursor>("CursorDefault", &animation));
  animation.Play();
  app.Frame(0.05f);  // the first update after Play starts the clock
  app.Frame(0.15f);
  EXPECT_EQ(animation.GetFrame(), 1);
  animation.Stop();
  app.Frame(0.15f);
  EXPECT_EQ(animation.GetFrame(), 1);
  app.SetCursor(nullptr);
}

TEST_F(EngineTest, TheApplicationNumbersItsRenderedFrames) {
  ShipIni("[SYSTEM]\nWindowed=1\n");
  {
    Kestrum::CApplication app;
    Configure(app);
    ASSERT_TRUE(app.Init());
    Kestrum::CRenderContext* context = Kestrum::CRenderContext::Current();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetFrameId(), 0);
    for (int i = 0; i < 1000; ++i) app.Render();
    EXPECT_EQ(context->GetFrameId(), 1000);
    app.Render();
    EXPECT_EQ(context->GetFrameId(), 1);

    // While an override is current, the frames are still the application's;
    // its teardown clears the application's context all the same.
    Kestrum::CRenderContext override;
    Kestrum::CRenderContext::SetOverrideContext(&override);
    app.Render();
    EXPECT_EQ(context->GetFrameId(), 2);
    EXPECT_EQ(override.GetFrameId(), 0);
  }
  Kestrum::CRenderContext::SetOverrideContext(nullptr);
  EXPECT_EQ(Kestrum::CRenderContext::Current(), nullptr);
}

}  // namespace
}  // namespace engine_test
