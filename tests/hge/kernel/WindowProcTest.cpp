// The window procedure: synthetic messages and what they do to the window,
// the callbacks and the input queue; display-mode switching and Win+Tab.
#include <optional>

#include "tests/hge/kernel/KernelFixture.h"

namespace kernel_test {
namespace {

using port::os::WindowMode;

// Queued events in a compact form: "D65" key down 65, "U65" key up,
// "M1"/"R1" button down/up, "V" move, "W1" wheel of one step; "r" marks the
// repeat flag.
std::string Describe(const std::vector<InputEvent>& events) {
  // A space goes before every event but the first, so an empty queue gives "", which is what most
  // table rows expect. A key down 65 with the repeat flag reads "D65r".
  std::string out;
  for (const InputEvent& e : events) {
    if (!out.empty()) out += ' ';
    switch (e.type) {
      case InputKeyDown: out += "D" + std::to_string(e.key); break;
      case InputKeyUp: out += "U" + std::to_string(e.key); break;
      case InputMouseDown: out += "M" + std::to_string(e.key); break;
      case InputMouseUp: out += "R" + std::to_string(e.key); break;
      case InputMouseMove: out += "V"; break;
      case InputMouseWheel: out += "W" + std::to_string(e.wheel); break;
    }
    if (e.flags & InputRepeat) out += 'r';
  }
  return out;
}

// One table row. The messages are fed to the window before the first frame; exitResult decides how
// the exit hook answers. The fields from closed on are compared in MessageEffects: whether the
// window closed, the queued input in Describe's form, and how often each hook ran.
struct ProcCase {
  const char* name;
  std::vector<PlatformMsg> messages;
  std::optional<bool> exitResult;  // no exit callback when empty
  bool windowed;
  // Effects.
  bool closed;
  const char* queued;
  int exitCalls, focusLost, focusGain, locks, unlocks, paints;
};

class WindowProcedure : public KernelTest, public ::testing::WithParamInterface<ProcCase> {};

TEST_P(WindowProcedure, MessageEffects) {
  const ProcCase& c = GetParam();
  // Set before System_Initiate, as with the full-screen mode seen after initiation in
  // ToggleSwitchesModesUnlessVetoed. The PaintFullScreen row relies on this mode to expect no
  // render calls.
  kernel->SetBoolState(Windowed, c.windowed);
  if (c.exitResult) {
    const bool result = *c.exitResult;
    // The answer is captured by value. With no exitResult no exit hook is set, and the
    // CloseWithoutCallback row expects the window to close with no exit calls.
    SetHook(ExitCallback, [result] { return result; });
  }
  for (CallbackState s : {FocusLostCallback, FocusGainCallback, WorkstationLockCallback,
                          WorkstationUnlockCallback, RenderCallback}) {
    // Every other hook is set only so that Calls() can count how often each one ran.
    SetHook(s, [] { return false; });
  }
  ASSERT_TRUE(kernel->System_Initiate());
  // The messages are queued after initiation and before Run, so the window procedure handles all
  // of them before any frame callback.
  for (const PlatformMsg& m : c.messages) events.Push(m);

  std::vector<InputEvent> queued;
  int paints = -1;
  Run([&](int) {
    paints = Calls(RenderCallback);  // all messages are handled before a frame
    InputEvent e;
    while (kernel->PopInputEvent(&e)) queued.push_back(e);
    return true;
  });

  EXPECT_EQ(!window.visible, c.closed);
  EXPECT_EQ(paints == -1, c.closed);  // a closed window runs no frame
  EXPECT_EQ(Describe(queued), c.queued);
  EXPECT_EQ(Calls(ExitCallback), c.exitCalls);
  EXPECT_EQ(Calls(FocusLostCallback), c.focusLost);
  EXPECT_EQ(Calls(FocusGainCallback), c.focusGain);
  EXPECT_EQ(Calls(WorkstationLockCallback), c.locks);
  EXPECT_EQ(Calls(WorkstationUnlockCallback), c.unlocks);
  // A closed window leaves the kernel inactive and runs no frame, so the paint count is compared
  // only for windows that stay open.
  if (c.closed) {
    EXPECT_FALSE(kernel->IsActive());
  } else {
    EXPECT_EQ(paints, c.paints);
  }
}

using M = PlatformMsg;
// SysKeyDown F4 is treated like Close. A plain Windows key down is dropped, yet its key up is
// queued as "U91"; sent as system keys, both are queued. A double click is queued as a button down
// with the repeat flag, "M1r". The wheel deltas 120, -240 and 60 become 1, -2 and 0 steps of 120,
// the last rounded toward zero. Repeated deactivations or activations call their focus hook once.
// Every Lock calls its hook, so two locks count 2.
const ProcCase kProcCases[] = {
    {"CloseRefused", {Msg(M::Close)}, false, true, false, "", 1, 0, 0, 0, 0, 0},
    {"CloseAllowed", {Msg(M::Close)}, true, true, true, "", 1, 0, 0, 0, 0, 0},
    {"CloseWithoutCallback", {Msg(M::Close)}, std::nullopt, true, true, "", 0, 0, 0, 0, 0, 0},
    {"AltF4Refused", {Key(M::SysKeyDown, vk::F4)}, false, true, false, "", 1, 0, 0, 0, 0, 0},
    {"AltF4Allowed", {Key(M::SysKeyDown, vk::F4)}, true, true, true, "", 1, 0, 0, 0, 0, 0},
    {"WindowsKeysDropped",
     {Key(M::KeyDown, vk::LeftWin), Key(M::KeyDown, vk::RightWin), Key(M::KeyUp, vk::LeftWin)},
     std::nullopt, true, false, "U91", 0, 0, 0, 0, 0, 0},
    {"AltWindowsKeyQueued", {Key(M::SysKeyDown, vk::LeftWin), Key(M::SysKeyUp, vk::LeftWin)},
     std::nullopt, true, false, "D91 U91", 0, 0, 0, 0, 0, 0},
    {"KeyRepeat",
     {Key(M::KeyDown, 'A'), Key(M::KeyDown, 'A', 0, true), Key(M::KeyUp, 'A')},
     std::nullopt, true, false, "D65 D65r U65", 0, 0, 0, 0, 0, 0},
    {"DoubleClick",
     {Mouse(M::ButtonDown, 5, 5, 1), Mouse(M::ButtonUp, 5, 5, 1), Mouse(M::DoubleClick, 5, 5, 1),
      Mouse(M::ButtonUp, 5, 5, 1)},
     std::nullopt, true, false, "M1 R1 M1r R1", 0, 0, 0, 0, 0, 0},
    {"Buttons", {Mouse(M::ButtonDown, 1, 1, 2), Mouse(M::ButtonDown, 1, 1, 4), Mouse(M::MouseMove, 9, 9)},
     std::nullopt, true, false, "M2 M4 V", 0, 0, 0, 0, 0, 0},
    {"Wheel", {Wheel(120), Wheel(-240), Wheel(60)}, std::nullopt, true, false, "W1 W-2 W0", 0,
     0, 0, 0, 0, 0},
    {"LockUnlock", {Msg(M::Lock), Msg(M::Unlock), Msg(M::Lock)}, std::nullopt, true, false, "",
     0, 0, 0, 2, 1, 0},
    {"Focus",
     {Activate(false), Activate(false), Activate(true, true), Activate(true), Activate(true)},
     std::nullopt, true, false, "", 0, 1, 1, 0, 0, 0},
    {"PaintWindowed", {Msg(M::Paint), Msg(M::Paint)}, std::nullopt, true, false, "", 0, 0, 0, 0,
     0, 2},
    {"PaintFullScreen", {Msg(M::Paint)}, std::nullopt, false, false, "", 0, 0, 0, 0, 0, 0},
};

// Each instance is named after its row, so a failure reads as
// Messages/WindowProcedure.MessageEffects/CloseRefused.
INSTANTIATE_TEST_SUITE_P(Messages, WindowProcedure, ::testing::ValuesIn(kProcCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The exit hook still sees the kernel active. After an allowed close the kernel is inactive, and
// the deactivation that follows calls no focus-lost hook.
TEST_F(KernelTest, AllowedCloseDeactivatesBeforeTheWindowGoes) {
  SetHook(FocusLostCallback, [] { return false; });
  bool activeInExit = false;
  SetHook(ExitCallback, [&] {
    activeInExit = kernel->IsActive();
    return true;
  });
  ASSERT_TRUE(kernel->System_Initiate());
  events.Push(Msg(M::Close));
  events.Push(Activate(false));  // what the closing window sends next
  // The frame hook returns false, so the loop ends because the window closed, and System_Start
  // still returns true.
  SetHook(FrameCallback, [] { return false; });
  EXPECT_TRUE(kernel->System_Start());
  EXPECT_TRUE(activeInExit);
  EXPECT_FALSE(kernel->IsActive());
  EXPECT_EQ(Calls(FocusLostCallback), 0);
}

// The cursor is hidden only while the loop runs, the kernel is active and HideCursor is on. It is
// shown before and after the loop, during a lock while deactivated, and as soon as HideCursor is
// turned off.
TEST_F(KernelTest, CursorIsHiddenOnlyWhileActiveWithHideCursor) {
  bool shownWhileInactive = false;
  SetHook(WorkstationLockCallback, [&] {
    shownWhileInactive = window.cursorShown;
    return false;
  });
  ASSERT_TRUE(kernel->System_Initiate());
  kernel->SetWindowCursor(105);
  EXPECT_TRUE(window.cursorShown);  // not active before the loop
  EXPECT_EQ(window.cursor, 105u);
  RunFrames(1, [&](int) { EXPECT_FALSE(window.cursorShown); });
  EXPECT_TRUE(window.cursorShown);  // the loop ended

  // Deactivation and lock come first and activation only 50 ticks later, so the lock hook runs
  // while inactive and the frame below sees the cursor hidden.
  events.Push(Activate(false));
  events.Push(Msg(M::Lock));
  events.At(clock.tick + 50, Activate(true));
  Run([&](int) {
    EXPECT_FALSE(window.cursorShown);
    kernel->SetBoolState(HideCursor, false);
    EXPECT_TRUE(window.cursorShown);
    return true;
  });
  EXPECT_TRUE(shownWhileInactive);
}

TEST_F(KernelTest, ToggleSwitchesModesUnlessVetoed) {
  kernel->SetBoolState(Windowed, false);
  kernel->SetIntState(DeviceWidth, 1920);
  kernel->SetIntState(DeviceHeight, 1080);
  bool allow = true;
  SetHook(BeforeToggleCallback, [&] { return allow; });
  SetHook(AfterToggleCallback, [] { return false; });
  ASSERT_TRUE(kernel->System_Initiate());
  EXPECT_EQ(window.mode, WindowMode::FullScreen);
  EXPECT_TRUE(window.topmost);

  EXPECT_TRUE(kernel->ToggleFullScreen());
  EXPECT_TRUE(kernel->GetBoolState(Windowed));
  EXPECT_EQ(window.mode, WindowMode::Windowed);
  EXPECT_FALSE(window.topmost);
  // Centred on the 1920x1080 desktop at the logical size.
  EXPECT_EQ(window.modeRect.left, 448);
  EXPECT_EQ(window.modeRect.top, 156);
  EXPECT_EQ(window.modeRect.Width(), 1024);

  // The player moved the window; leaving and coming back keeps the place.
  window.position = port::os::Point{100, 50};
  kernel->SetBoolState(ScaledFullScreen, true);  // only stored while windowed
  EXPECT_TRUE(kernel->ToggleFullScreen());
  EXPECT_EQ(window.mode, WindowMode::ScaledFullScreen);
  EXPECT_EQ(window.modeRect.Width(), 1920);
  // Going back to windowed puts the window where the player left it, at 100,50, instead of
  // centring it again.
  EXPECT_TRUE(kernel->ToggleFullScreen());
  EXPECT_EQ(window.modeRect.left, 100);
  EXPECT_EQ(window.modeRect.top, 50);

  allow = false;
  EXPECT_FALSE(kernel->ToggleFullScreen());
  EXPECT_TRUE(kernel->GetBoolState(Windowed));
  // Three allowed toggles plus the vetoed one call BeforeToggle four times; only the three allowed
  // ones reach AfterToggle, and the veto leaves Windowed unchanged.
  EXPECT_EQ(Calls(BeforeToggleCallback), 4);
  EXPECT_EQ(Calls(AfterToggleCallback), 3);
}

// One Win+Tab situation and its expected outcome: whether the game ends windowed, how many toggles
// ran and whether the Windows key and Tab were sent again.
struct WinTabCase {
  const char* name;
  bool windowed;
  bool deactivateFirst;
  bool veto;
  bool releaseWinKeyOnToggle;  // the Windows key is up by the time the keys replay
  // Effects.
  bool windowedAfter;
  int toggles;
  bool keysSent;
};

class WinTab : public KernelTest, public ::testing::WithParamInterface<WinTabCase> {};

// With the Windows key held, a WinTab message while full screen and active leaves full screen once
// and replays LeftWin+Tab. Windowed or already inactive, nothing toggles. A veto keeps full
// screen. When the key is up by the replay, nothing is sent and a second toggle goes straight
// back.
TEST_P(WinTab, HookRules) {
  const WinTabCase& c = GetParam();
  kernel->SetBoolState(Windowed, c.windowed);
  SetHook(FocusLostCallback, [] { return false; });
  // c is captured by reference; the hooks run only inside Run, while the parameter is still alive.
  SetHook(BeforeToggleCallback, [&] { return !c.veto; });
  SetHook(AfterToggleCallback, [&] {
    // Clearing the fake keyboard here makes the Windows key read as up by the time the replay is
    // decided.
    if (c.releaseWinKeyOnToggle) keyboard.Clear();
    return false;
  });
  ASSERT_TRUE(kernel->System_Initiate());
  keyboard.SetDown(vk::LeftWin);
  if (c.deactivateFirst) events.Push(Activate(false));
  events.Push(Msg(M::WinTab));
  events.Push(Activate(true));
  Run([](int) { return true; });

  EXPECT_EQ(kernel->GetBoolState(Windowed), c.windowedAfter);
  EXPECT_EQ(Calls(AfterToggleCallback), c.toggles);
  EXPECT_EQ(!events.sentKeys.empty(), c.keysSent);
  if (c.keysSent) {
    // The first batch of replayed keys is exactly LeftWin, then Tab.
    EXPECT_EQ(events.sentKeys[0], (std::vector<int>{vk::LeftWin, vk::Tab}));
  }
  // Only a replay that went out schedules the return on activation.
  EXPECT_EQ(kernel->mScheduledToggleTime > 0.0f, c.keysSent);
  EXPECT_EQ(kernel->mLeftFullScreenForWinTab, c.keysSent);
}

const WinTabCase kWinTabCases[] = {
    {"FullScreenLeavesAndReplays", false, false, false, false, true, 1, true},
    {"WindowedPassesOn", true, false, false, false, true, 0, false},
    {"InactivePassesOn", false, true, false, false, false, 0, false},
    {"VetoedStaysFullScreen", false, false, true, false, false, 0, false},
    {"KeyAlreadyUpGoesBack", false, false, false, true, false, 2, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, WinTab, ::testing::ValuesIn(kWinTabCases),
                         [](const auto& info) { return std::string(info.param.name); });

// WinTab leaves full screen, the switcher deactivates the game and the player returns. A
// deactivation at t0+200, while the return is pending, minimises the window; the activation at
// t0+300 schedules the return.
TEST_F(KernelTest, ReturnToFullScreenOneSecondOfGameTimeAfterTheSwitcher) {
  kernel->SetBoolState(Windowed, false);
  SetHook(FocusLostCallback, [] { return false; });
  ASSERT_TRUE(kernel->System_Initiate());
  keyboard.SetDown(vk::LeftWin);
  const uint32_t t0 = clock.tick;
  events.At(t0 + 20, Msg(M::WinTab));
  events.At(t0 + 40, Activate(false));  // the switcher shows
  events.At(t0 + 60, Activate(true));   // the player comes back
  events.At(t0 + 200, Activate(false));  // and leaves before the return
  events.At(t0 + 300, Activate(true));  // and comes back again

  float lastBeforeReturn = -1.0f, scheduled = -1.0f, returnedAt = -1.0f;
  Run([&](int) {
    // The elapsed time of the last frame before t0+300 is the base of the schedule. The first
    // frame from t0+300 on reads the scheduled time once, since scheduled is then no longer
    // negative.
    if (clock.tick < t0 + 300) lastBeforeReturn = kernel->GetElapsedTime();
    else if (scheduled < 0.0f) scheduled = kernel->mScheduledToggleTime;
    // Once full screen again after a schedule was read, the run records when and stops. Otherwise
    // it gives up after 10000 ticks.
    if (!kernel->GetBoolState(Windowed) && scheduled > 0.0f) {
      returnedAt = kernel->GetElapsedTime();
      return true;
    }
    return clock.tick > t0 + 10000;
  });
  EXPECT_EQ(window.Count("Minimise"), 1);  // left while the return was pending
  // Scheduled on activation for exactly one second of game time later, and
  // run by the loop when that time came.
  EXPECT_FLOAT_EQ(scheduled, lastBeforeReturn + 1.0f);
  ASSERT_GE(returnedAt, scheduled);
  // The loop carried out the return less than 0.005 s of game time after it was due.
  EXPECT_LT(returnedAt - scheduled, 0.005f);
  EXPECT_FALSE(kernel->mLeftFullScreenForWinTab);
  // After the return, the flag is cleared and the schedule is set back to a negative value.
  EXPECT_LT(kernel->mScheduledToggleTime, 0.0f);
  EXPECT_EQ(window.mode, WindowMode::FullScreen);
}

}  // namespace
}  // namespace kernel_test
