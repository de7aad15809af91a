// The message pump and the frame loop, on a clock that moves one millisecond
// per read and on every sleep.
#include <cmath>

#include "hge/FramePacer.h"
#include "tests/hge/kernel/KernelFixture.h"

namespace kernel_test {
namespace {

struct PacingCase {
  int frameRate;
  int minMs, maxMs;  // raw frame intervals
  bool sleeps;       // idle time spent in 1 ms sleeps
};

class FramePacing : public KernelTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(FramePacing, FramesFollowTheFrameRate) {
  const PacingCase c = GetParam();
  kernel->SetIntState(FrameRate, c.frameRate);
  ASSERT_TRUE(kernel->System_Initiate());
  const uint32_t start = clock.tick;
  std::vector<int> intervals;
  float deltaSum = 0.0f;
  Run([&](int) {
    intervals.push_back(static_cast<int>(std::lround(kernel->GetFrameDelta() * 1000.0f)));
    deltaSum += kernel->GetFrameDelta();
    return clock.tick - start >= 2000;
  });
  ASSERT_FALSE(intervals.empty());
  for (int ms : intervals) {
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
  }
  EXPECT_NEAR(kernel->GetElapsedTime(), deltaSum, 1e-3f);
  // The rate of the last measurement matches the frames actually run.
  const float expectedFps = 1000.0f * static_cast<float>(intervals.size()) /
                            static_cast<float>(clock.tick - start);
  EXPECT_NEAR(kernel->GetFps(), expectedFps, expectedFps * 0.1f);
  EXPECT_EQ(clock.sleeps > 0, c.sleeps);
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePacing,
                         ::testing::Values(PacingCase{60, 16, 18, true},
                                           PacingCase{30, 33, 35, true},
                                           PacingCase{300, 3, 4, false},
                                           PacingCase{0, 1, 3, false},
                                           PacingCase{-1, 1, 3, false}));

TEST_F(KernelTest, LongFramesGetASmallDeltaNeverAClampedOne) {
  struct Case {
    int frameRate;
    uint32_t rawMs;
    float delta;
  };
  const Case cases[] = {{0, 500, 0.01f}, {60, 500, 0.016f}, {0, 200, 0.2f},
                        {0, 201, 0.01f}, {30, 250, 0.033f}, {60, 150, 0.15f}};
  ASSERT_TRUE(kernel->System_Initiate());
  for (const Case& c : cases) {
    kernel->SetIntState(FrameRate, c.frameRate);
    float second = -1.0f;
    Run([&](int n) {
      // Reading the frame's start moved the clock by one already.
      if (n == 1) clock.Advance(c.rawMs - 1);
      if (n == 2) second = kernel->GetFrameDelta();
      return n == 2;
    });
    EXPECT_FLOAT_EQ(second, c.delta) << c.frameRate << " " << c.rawMs;
  }
}

TEST_F(KernelTest, FrameRateSignChangeResetsTheDevice) {
  SetHook(GraphicsRestoreCallback, [] { return true; });
  kernel->SetIntState(FrameRate, -1);  // before the device: stored only
  ASSERT_TRUE(kernel->System_Initiate());
  struct Step {
    int rate;
    int resets;
  };
  for (Step s : {Step{60, 1}, Step{-1, 2}, Step{-1, 2}, Step{0, 3}, Step{300, 3}, Step{0, 3}}) {
    kernel->SetIntState(FrameRate, s.rate);
    EXPECT_EQ(Calls(GraphicsRestoreCallback), s.resets) << s.rate;
  }
}

TEST_F(KernelTest, QuittingFrameSkipsItsRender) {
  SetHook(RenderCallback, [] { return false; });
  ASSERT_TRUE(kernel->System_Initiate());
  RunFrames(3);
  EXPECT_EQ(Calls(FrameCallback), 3);
  EXPECT_EQ(Calls(RenderCallback), 2);
  EXPECT_FALSE(kernel->IsActive());
}

TEST_F(KernelTest, InactiveWindowGetsMessagesButNoFrames) {
  for (bool background : {false, true}) {
    kernel->SetBoolState(RunInBackground, background);
    SetHook(FocusLostCallback, [] { return false; });
    ASSERT_TRUE(kernel->System_Initiate());
    const uint32_t t0 = clock.tick;
    events.At(t0 + 100, Activate(false));
    events.At(t0 + 200, Key(PlatformMsg::KeyDown, 'A', 'a'));
    events.At(t0 + 400, Activate(true));
    events.At(t0 + 600, Msg(PlatformMsg::Close));
    std::vector<uint32_t> frameTicks;
    float timeBeforeGap = 0.0f, timeAfterGap = -1.0f;
    int keysSeen = 0;
    Run([&](int) {
      frameTicks.push_back(clock.tick);
      if (clock.tick <= t0 + 100) timeBeforeGap = kernel->GetElapsedTime();
      if (clock.tick > t0 + 400 && timeAfterGap < 0.0f) timeAfterGap = kernel->GetElapsedTime();
      InputEvent e;
      while (kernel->PopInputEvent(&e)) keysSeen += e.type == InputKeyDown;
      return false;
    });
    const auto inGap = std::count_if(frameTicks.begin(), frameTicks.end(), [&](uint32_t t) {
      return t > t0 + 105 && t < t0 + 400;
    });
    EXPECT_EQ(inGap > 0, background);
    EXPECT_EQ(keysSeen, 1);  // dispatched while inactive, read by the next frame
    // Without running in the background, game time stands still while
    // inactive; the frame after the gap gets 0.01 s.
    if (background) {
      EXPECT_GT(timeAfterGap - timeBeforeGap, 0.1f);
    } else {
      EXPECT_NEAR(timeAfterGap - timeBeforeGap, 0.01f, 0.004f);
    }
    EXPECT_EQ(Calls(FocusLostCallback), 1);  // the close deactivates silently
    kernel->Shutdown();
    for (Hook& h : Hooks()) h.calls = 0;
  }
}

TEST_F(KernelTest, NestedLoopReturnsToTheOuterOne) {
  ASSERT_TRUE(kernel->System_Initiate());
  int depth = 1, innerFrames = 0, outerFramesAfter = 0;
  bool activeAfterInner = false, eventAfterInner = true;
  Run([&](int) {
    if (depth == 2) {
      // An event queued in the inner loop's last frame is cleared on return.
      if (++innerFrames == 3) kernel->WindowProc(Key(PlatformMsg::KeyDown, 'B'));
      return innerFrames == 3;
    }
    if (innerFrames == 0) {
      depth = 2;
      EXPECT_TRUE(kernel->System_Start());
      depth = 1;
      activeAfterInner = kernel->IsActive();
      InputEvent e;
      eventAfterInner = kernel->PopInputEvent(&e);
      return false;
    }
    return ++outerFramesAfter == 2;
  });
  EXPECT_EQ(innerFrames, 3);
  EXPECT_EQ(outerFramesAfter, 2);
  EXPECT_TRUE(activeAfterInner);
  EXPECT_FALSE(eventAfterInner);
  EXPECT_FALSE(kernel->IsActive());
}

TEST_F(KernelTest, ClosingTheWindowEndsEveryLoopLevel) {
  ASSERT_TRUE(kernel->System_Initiate());
  int depth = 1, outerFramesAfterInner = 0;
  Run([&](int n) {
    if (depth == 2) {
      if (n == 3) events.Push(Msg(PlatformMsg::Close));
      return false;  // only the close ends the inner loop
    }
    if (n == 1) {
      depth = 2;
      kernel->System_Start();
      depth = 1;
      return false;
    }
    ++outerFramesAfterInner;
    return n > 50;
  });
  EXPECT_EQ(outerFramesAfterInner, 0);
  EXPECT_FALSE(window.visible);
  EXPECT_FALSE(kernel->IsActive());
  // Another call after the close returns at once.
  EXPECT_TRUE(kernel->System_Start());
}

TEST_F(KernelTest, ChildWindowRunsOneFramePerCall) {
  static int parent;
  kernel->SetBoolState(Windowed, false);
  kernel->SetWindowState(ParentWindow, reinterpret_cast<WindowHandle>(&parent));
  ASSERT_TRUE(kernel->System_Initiate());
  EXPECT_TRUE(kernel->GetBoolState(Windowed));  // forced
  events.Push(Msg(PlatformMsg::Close));          // not pumped with a parent
  SetHook(FrameCallback, [] { return false; });
  EXPECT_TRUE(kernel->System_Start());
  EXPECT_TRUE(kernel->System_Start());
  EXPECT_EQ(Calls(FrameCallback), 2);
  EXPECT_EQ(events.pending.size(), 1u);
  // Toggling is ignored for a child window.
  kernel->SetBoolState(Windowed, false);
  EXPECT_TRUE(kernel->GetBoolState(Windowed));
}

TEST(FramePacer, ExtraDelayFillsWholeFramesOfASecond) {
  struct Case {
    float average;
    uint32_t fixedDeltaMs;
    uint32_t extra;
  };
  // The work time equals the average, so the average stays put.
  const Case cases[] = {{16, 0, 16},   {300, 0, 333},  {600, 0, 1000}, {1000, 0, 1000},
                        {1500, 0, 0},  {16, 16, 0},    {300, 16, 317}, {0, 0, 0}};
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.average = c.average;
    EXPECT_EQ(pacer.Update(static_cast<uint32_t>(c.average), c.fixedDeltaMs), c.extra)
        << c.average << " " << c.fixedDeltaMs;
  }
}

TEST(FramePacer, FollowsSlowdownsFastAndSpeedupsSlowly) {
  FramePacer slow;
  slow.average = 20.0f;
  slow.Update(40, 0);
  EXPECT_FLOAT_EQ(slow.average, 28.0f);  // rate 0.4

  FramePacer slight;
  slight.average = 20.0f;
  slight.Update(18, 0);
  EXPECT_FLOAT_EQ(slight.average, 19.998f);  // rate 0.001

  FramePacer plain;
  plain.average = 10.0f;
  plain.Update(20, 0);
  EXPECT_FLOAT_EQ(plain.average, 10.5f);  // rate 0.05: the average is not above 15
}

}  // namespace
}  // namespace kernel_test
