// Input events: queue order, logical coordinates, the per-frame key state,
// flags, the mouse and the key names.
#include <limits>

#include "tests/hge/kernel/KernelFixture.h"

namespace kernel_test {
namespace {

using M = PlatformMsg;

// Input tests drive the kernel through the fixture's events, window and keyboard members. Tests
// set their state and read back what the kernel did to them, such as window.warps and
// window.captured.
class InputTest : public KernelTest {
 protected:
  // Hands the messages to the window procedure and returns what the next
  // frame reads from the queue.
  std::vector<InputEvent> Frame(const std::vector<PlatformMsg>& messages) {
    // All messages are queued before the frame starts, so the kernel reads them together in one
    // frame.
    for (const PlatformMsg& m : messages) events.Push(m);
    std::vector<InputEvent> out;
    // Returning true ends Run after this frame, so out holds exactly one frame's events.
    Run([&](int) {
      InputEvent e;
      while (kernel->PopInputEvent(&e)) out.push_back(e);
      return true;
    });
    return out;
  }
  // Full screen and scaled on a 1920x1080 device, the logical 1024x768 screen is scaled by 1080 /
  // 768 = 1.40625. That makes it 1440x1080, centred between 240-pixel borders.
  void StartScaled() {
    kernel->SetBoolState(Windowed, false);
    kernel->SetBoolState(ScaledFullScreen, true);
    kernel->SetIntState(DeviceWidth, 1920);
    kernel->SetIntState(DeviceHeight, 1080);
    ASSERT_TRUE(kernel->System_Initiate());
  }
};

TEST_F(InputTest, EventsArriveInOrderInLogicalPointsClampedToTheScreen) {
  ASSERT_TRUE(kernel->System_Initiate());
  // The wheel message carries desktop coordinates, so its point is the client origin plus 10, 20.
  const auto origin = window.ClientToScreen(port::os::Point{0, 0});
  const auto got = Frame({
      Mouse(M::MouseMove, 100, 200),
      Mouse(M::MouseMove, 2000, 2000),
      Key(M::KeyDown, vk::Backspace, 8),
      Mouse(M::MouseMove, -5, 10),
      Key(M::KeyDown, vk::Enter, 13),
      Key(M::KeyUp, vk::Escape, 27),
      Wheel(-120, origin.x + 10, origin.y + 20),  // desktop coordinates
      Mouse(M::ButtonDown, 30, 40, 2),
  });
  struct Expected {
    int type, key, chr, wheel;
    float x, y;
  };
  // Moves outside the screen clamp to 0..1023 and 0..767, and key events carry the last stored
  // mouse position. -120 wheel units give -1, and a button event's key is the button number with
  // no character.
  const Expected expected[] = {
      {InputMouseMove, 0, 0, 0, 100, 200},   {InputMouseMove, 0, 0, 0, 1023, 767},
      {InputKeyDown, 8, 8, 0, 1023, 767},    {InputMouseMove, 0, 0, 0, 0, 10},
      {InputKeyDown, 13, 13, 0, 0, 10},      {InputKeyUp, 27, 27, 0, 0, 10},
      {InputMouseWheel, 0, 0, -1, 10, 20},   {InputMouseDown, 2, 0, 0, 30, 40},
  };
  // ASSERT keeps the loop below from indexing past either array.
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].type, expected[i].type) << i;
    EXPECT_EQ(got[i].key, expected[i].key) << i;
    EXPECT_EQ(got[i].chr, expected[i].chr) << i;
    EXPECT_EQ(got[i].wheel, expected[i].wheel) << i;
    EXPECT_FLOAT_EQ(got[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(got[i].y, expected[i].y) << i;
  }
}

// Before the first mouse event the stored position is where the cursor was
// when input started, so that hover works from the first frame.
TEST_F(InputTest, StartTakesTheMousePositionFromTheCursor) {
  window.mousePosition = port::os::Point{700, 500};
  ASSERT_TRUE(kernel->System_Initiate());
  float x = 0, y = 0;
  kernel->GetMousePos(&x, &y);
  // Windowed, the position is the cursor minus the window's position.
  EXPECT_FLOAT_EQ(x, static_cast<float>(700 - window.position.x));
  EXPECT_FLOAT_EQ(y, static_cast<float>(500 - window.position.y));
  kernel->Shutdown();

  window.mousePosition = port::os::Point{960, 540};  // the middle of a 1920x1080 desktop
  StartScaled();
  // Scaled, (960 - 240) / 1.40625 = 512 and 540 / 1.40625 = 384.
  kernel->GetMousePos(&x, &y);
  EXPECT_FLOAT_EQ(x, 512);
  EXPECT_FLOAT_EQ(y, 384);
}

TEST_F(InputTest, ScaledFullScreenConvertsThroughScaleAndBorders) {
  StartScaled();
  struct Case {
    int cx, cy;
    float x, y;
  };
  // Each desktop point maps to ((x - 240) / 1.40625, y / 1.40625), clamped. 240 is the border's
  // edge and gives 0, while 100 lies in the border and clamps to 0 with y = 71.11. 1680, 1080
  // would give 1024, 768 and clamps to 1023, 767. 1679, 1079 gives 1439 / 1.40625 = 1023.2889,
  // below 1024, and is kept.
  const Case cases[] = {{240, 0, 0, 0},       {960, 540, 512, 384},
                        {100, 100, 0, 71.111111f}, {1680, 1080, 1023, 767},  // at the edge: width - 1
                        {1679, 1079, 1023.2889f, 767.28888f}};
  for (const Case& c : cases) {
    // The key after each move shows the stored position.
    const auto got = Frame({Mouse(M::MouseMove, c.cx, c.cy), Key(M::KeyDown, 'K')});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].x, c.x, 1e-3f) << c.cx;
    EXPECT_NEAR(got[0].y, c.y, 1e-3f) << c.cy;
    // A key event carries the stored mouse position.
    EXPECT_EQ(got[1].x, got[0].x);
    EXPECT_EQ(got[1].y, got[0].y);
  }
}

TEST_F(KernelTest, ScaleAndBordersOfEachMode) {
  struct Case {
    bool windowed, scaled;
    int deviceWidth, deviceHeight;
    float s;
    int ox, oy;
  };
  // The expected values fit the smaller of deviceWidth / 1024 and deviceHeight / 768, with borders
  // centring the rest. 1920x1080 gives 1.40625 and (1920 - 1440) / 2 = 240, and 1280x1024 gives
  // 1.25 and (1024 - 960) / 2 = 32. Windowed or unscaled modes keep 1 and no borders at any device
  // size.
  const Case cases[] = {{false, true, 1920, 1080, 1.40625f, 240, 0},
                        {false, true, 1280, 1024, 1.25f, 0, 32},
                        {false, true, 1024, 768, 1.0f, 0, 0},
                        {true, true, 1920, 1080, 1.0f, 0, 0},
                        {false, false, 1920, 1080, 1.0f, 0, 0}};
  for (const Case& c : cases) {
    kernel->SetBoolState(Windowed, c.windowed);
    kernel->SetBoolState(ScaledFullScreen, c.scaled);
    kernel->SetIntState(DeviceWidth, c.deviceWidth);
    kernel->SetIntState(DeviceHeight, c.deviceHeight);
    // No System_Initiate here: the scale and borders follow the states as soon as they are set.
    EXPECT_FLOAT_EQ(kernel->ScreenScale(), c.s);
    EXPECT_EQ(kernel->ScreenOffsetX(), c.ox);
    EXPECT_EQ(kernel->ScreenOffsetY(), c.oy);
    float x = 1024.0f, y = 768.0f;
    kernel->LogicalToScreen(&x, &y);
    EXPECT_FLOAT_EQ(x, c.ox + 1024.0f * c.s);
    EXPECT_FLOAT_EQ(y, c.oy + 768.0f * c.s);
    // Converting back must give the corner 1024, 768 exactly.
    kernel->ScreenToLogical(&x, &y);
    EXPECT_FLOAT_EQ(x, 1024.0f);
    EXPECT_FLOAT_EQ(y, 768.0f);
  }
}

TEST_F(InputTest, KeyStateLastKeyAndFlagsLastOneFrame) {
  ASSERT_TRUE(kernel->System_Initiate());
  // Shift is held and CapsLock toggled on the live keyboard, so every event of the frame must
  // carry both flags.
  keyboard.SetDown(vk::Shift);
  keyboard.SetToggled(vk::CapsLock);
  // The third message is a repeat of the key down, counted through InputRepeat. The wheels add up
  // to 120 + 120 - 120, which the kernel reports as 1.
  for (const PlatformMsg& m : {Mouse(M::MouseMove, 50, 60), Key(M::KeyDown, 'A', 'A'),
                               Key(M::KeyDown, 'A', 'A', true), Key(M::KeyUp, 'A', 'A'),
                               Wheel(120), Wheel(120), Wheel(-120)}) {
    events.Push(m);
  }
  int frames = 0;
  Run([&](int n) {
    ++frames;
    if (n == 1) {
      EXPECT_TRUE(kernel->WasKeyPressed('A'));
      EXPECT_TRUE(kernel->WasKeyReleased('A'));
      EXPECT_FALSE(kernel->WasKeyPressed('B'));
      EXPECT_EQ(kernel->GetLastKey(), 'A');
      EXPECT_EQ(kernel->GetLastChar(), 'A');
      EXPECT_EQ(kernel->GetMouseWheel(), 1);
      InputEvent e;
      int repeats = 0;
      while (kernel->PopInputEvent(&e)) {
        EXPECT_EQ(e.flags & (InputShift | InputCapsLock), InputShift | InputCapsLock);
        EXPECT_EQ(e.flags & (InputCtrl | InputAlt | InputNumLock | InputScrollLock), 0);
        repeats += (e.flags & InputRepeat) != 0;
      }
      EXPECT_EQ(repeats, 1);
      // The button down queued here arrives in frame 2; returning false lets Run go on.
      events.Push(Mouse(M::ButtonDown, 5, 5, vk::LeftButton));
      return false;
    }
    // The next frame starts clean, but the mouse position stays.
    EXPECT_FALSE(kernel->WasKeyPressed('A'));
    EXPECT_FALSE(kernel->WasKeyReleased('A'));
    EXPECT_TRUE(kernel->WasKeyPressed(vk::LeftButton));
    EXPECT_EQ(kernel->GetLastKey(), vk::LeftButton);
    EXPECT_EQ(kernel->GetLastChar(), 0);
    EXPECT_EQ(kernel->GetMouseWheel(), 0);
    float x, y;
    kernel->GetMousePos(&x, &y);
    // The test expects the first frame's 50, 60, even after the button message at 5, 5.
    EXPECT_EQ(x, 50.0f);
    EXPECT_EQ(y, 60.0f);
    return true;
  });
  // Frame 1 returns false and frame 2 true, so Run stops after exactly two frames.
  EXPECT_EQ(frames, 2);
}

// A character typed without a key of its own is a key down of no key: it
// types its character and presses nothing. Every event of the frame stays
// readable in order, taken by PopInputEvent or not, until the frame ends.
TEST_F(InputTest, TheFramesEventsStayReadableInOrder) {
  ASSERT_TRUE(kernel->System_Initiate());
  // A Char message with no key message of its own, carrying 0xE9.
  PlatformMsg typed = Msg(M::Char);
  typed.ch = 0xE9;
  for (const PlatformMsg& m : {Mouse(M::ButtonDown, 5, 5, vk::LeftButton), Mouse(M::ButtonUp, 5, 5, vk::LeftButton),
                               Key(M::KeyDown, 'A', 'a'), typed, Key(M::KeyUp, 'A', 'a')}) {
    events.Push(m);
  }
  std::vector<std::pair<int, int>> seen;  // type, key or character
  Run([&](int n) {
    InputEvent e;
    if (n == 2) {
      // The frame's list is dropped when the frame ends.
      EXPECT_FALSE(kernel->GetFrameInputEvent(0, &e)) << "gone with the frame";
      return true;
    }
    // Two pops take the mouse down and up, yet GetFrameInputEvent still starts at index 0 and sees
    // all five events.
    EXPECT_TRUE(kernel->PopInputEvent(&e));
    EXPECT_TRUE(kernel->PopInputEvent(&e));
    for (int i = 0; kernel->GetFrameInputEvent(i, &e); ++i) seen.emplace_back(e.type, e.key ? e.key : e.chr);
    // Negative indices are refused.
    EXPECT_FALSE(kernel->GetFrameInputEvent(-1, &e));
    EXPECT_TRUE(kernel->PopInputEvent(&e));
    EXPECT_EQ(e.key, 'A') << "popping goes on where it was";
    EXPECT_EQ(kernel->GetLastKey(), 'A') << "no key for the typed character";
    EXPECT_EQ(kernel->GetLastChar(), 0xE9);
    // Key 0 of the typed character is not marked as pressed.
    EXPECT_FALSE(kernel->WasKeyPressed(0));
    return false;
  });
  // The typed character appears as a key down with key 0, so seen records its character 0xE9.
  const std::vector<std::pair<int, int>> expected = {
      {InputMouseDown, 1}, {InputMouseUp, 1}, {InputKeyDown, 'A'}, {InputKeyDown, 0xE9}, {InputKeyUp, 'A'}};
  EXPECT_EQ(seen, expected);
}

// The flags of a key event are the modifiers held when it happened, where
// the platform knows them; the keyboard's state at the time the kernel reads
// the message may already be later.
TEST_F(InputTest, KeyFlagsAreTheModifiersOfTheirTime) {
  ASSERT_TRUE(kernel->System_Initiate());
  keyboard.SetDown(vk::Shift);  // now: Shift, no Alt
  // Alt+Enter as a system key message whose modifiers the platform recorded (known), unlike the
  // live keyboard where only Shift is down.
  PlatformMsg withAlt = Key(M::SysKeyDown, vk::Enter, 13);
  withAlt.modifiers.known = true;
  withAlt.modifiers.alt = true;
  withAlt.modifiers.numLock = true;
  const auto got = Frame({withAlt, Key(M::KeyDown, vk::Enter, 13)});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].flags, InputAlt | InputNumLock);
  EXPECT_EQ(got[1].flags, InputShift) << "unknown: the keyboard's state";
}

TEST_F(InputTest, ButtonReleaseCapturesAndReturnsTheCursor) {
  StartScaled();
  // Run once with the window in the foreground and once without.
  for (bool foreground : {true, false}) {
    window.foreground = foreground;
    window.warps.clear();
    window.mouseInside = false;
    events.Push(Mouse(M::MouseMove, 330, 540));  // logical 64, 384
    events.Push(Mouse(M::ButtonDown, 330, 540, 1));
    events.Push(Mouse(M::ButtonUp, 5, 5, 1));  // released over the left border
    std::vector<InputEvent> got;
    Run([&](int) {
      InputEvent e;
      while (kernel->PopInputEvent(&e)) got.push_back(e);
      return true;
    });
    ASSERT_EQ(got.size(), 3u);
    if (foreground) {
      // The cursor goes back to the stored point, which the event takes.
      ASSERT_EQ(window.warps.size(), 1u);
      EXPECT_EQ(window.warps[0].x, 330);
      EXPECT_EQ(window.warps[0].y, 540);
      EXPECT_EQ(got[2].x, 64.0f);
      EXPECT_EQ(got[2].y, 384.0f);
    } else {
      EXPECT_TRUE(window.warps.empty());
      // Without a warp, the release keeps its own point; 5 lies in the left border and clamps to x
      // 0.
      EXPECT_EQ(got[2].x, 0.0f);
    }
    // The capture is released either way.
    EXPECT_FALSE(window.captured);
  }
}

TEST_F(KernelTest, MouseIsOverTheWindowWhileInsideOrCaptured) {
  ASSERT_TRUE(kernel->System_Initiate());
  // The cursor is outside the window, so only the capture taken by the button down makes it count
  // as over.
  window.mouseInside = false;
  events.Push(Mouse(M::ButtonDown, 5, 5, 1));
  bool overWhileCaptured = false, overAfterRelease = true;
  Run([&](int n) {
    if (n == 1) {
      overWhileCaptured = kernel->IsMouseOverWindow();
      events.Push(Mouse(M::ButtonUp, 5, 5, 1));
      return false;
    }
    overAfterRelease = kernel->IsMouseOverWindow();
    return true;
  });
  EXPECT_TRUE(overWhileCaptured);
  // After the release there is neither capture nor cursor inside.
  EXPECT_FALSE(overAfterRelease);
}

TEST_F(KernelTest, SetMousePosMovesTheCursorOnly) {
  kernel->SetBoolState(Windowed, false);
  kernel->SetBoolState(ScaledFullScreen, true);
  kernel->SetIntState(DeviceWidth, 1920);
  kernel->SetIntState(DeviceHeight, 1080);
  ASSERT_TRUE(kernel->System_Initiate());
  kernel->StoreMousePos(10, 20);
  // Logical 512, 384 becomes 240 + 512 * 1.40625 = 960 and 384 * 1.40625 = 540 on the desktop.
  kernel->SetMousePos(512, 384);
  ASSERT_EQ(window.warps.size(), 1u);
  EXPECT_EQ(window.warps[0].x, 960);
  EXPECT_EQ(window.warps[0].y, 540);
  float x, y;
  // The stored logical position stays what StoreMousePos gave; only the cursor moved.
  kernel->GetMousePos(&x, &y);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(y, 20.0f);
}

// The mouse holder hands the kernel whatever position a script gave it.
TEST_F(KernelTest, SetMousePosTakesAnyNumber) {
  ASSERT_TRUE(kernel->System_Initiate());
  // Windowed and unscaled, the numbers pass straight through. NaN becomes 0, and values past the
  // int range, infinities included, stop at its limits.
  kernel->SetMousePos(std::numeric_limits<float>::quiet_NaN(), 1e30f);
  kernel->SetMousePos(-std::numeric_limits<float>::infinity(), 5e9f);
  ASSERT_EQ(window.warps.size(), 2u);
  EXPECT_EQ(window.warps[0].x, 0);
  EXPECT_EQ(window.warps[0].y, std::numeric_limits<int>::max());
  EXPECT_EQ(window.warps[1].x, std::numeric_limits<int>::min());
  EXPECT_EQ(window.warps[1].y, std::numeric_limits<int>::max());
}

TEST_F(KernelTest, HeldKeysComeFromTheLiveState) {
  keyboard.SetDown('X');
  // Mouse buttons are set through keyboard.buttons and keys through SetDown; IsKeyHeld answers for
  // both.
  keyboard.buttons = vk::RightButton;
  EXPECT_TRUE(kernel->IsKeyHeld('X'));
  EXPECT_FALSE(kernel->IsKeyHeld('Y'));
  EXPECT_TRUE(kernel->IsKeyHeld(vk::RightButton));
  EXPECT_FALSE(kernel->IsKeyHeld(vk::LeftButton));
}

TEST_F(KernelTest, KeyNames) {
  // Codes with no name give "?", 0 and 0xFF among them, while letters and digits name themselves.
  const std::pair<int, const char*> names[] = {
      {0x01, "Left Mouse Button"}, {0x07, "?"},        {0x08, "Backspace"},
      {0x0D, "Enter"},             {0x1B, "Escape"},   {0x30, "0"},
      {0x39, "9"},                 {0x41, "A"},        {0x5A, "Z"},
      {0x5B, "Left Win"},          {0x60, "NumPad 0"}, {0x69, "NumPad 9"},
      {0x6C, "?"},                 {0x70, "F1"},       {0x7B, "F12"},
      {0x7C, "?"},                 {0x91, "Scroll Lock"}, {0xC0, "Grave"},
      {0xDE, "Apostrophe"},        {0xFF, "?"},        {0x00, "?"}};
  for (auto [key, name] : names) EXPECT_STREQ(kernel->GetKeyName(key), name) << key;
}

TEST_F(KernelTest, OutOfRangeKeyCodesAreRefusedWithALogRow) {
  // Codes on both sides of 0..255, the range GetKeyName covers above.
  for (int key : {-1, 256, 100000}) {
    EXPECT_STREQ(kernel->GetKeyName(key), "?");
    EXPECT_FALSE(kernel->WasKeyPressed(key));
    EXPECT_FALSE(kernel->WasKeyReleased(key));
    EXPECT_FALSE(kernel->IsKeyHeld(key));
  }
  EXPECT_TRUE(LogHas("-WARNING: GetKeyName: key code 256 out of range"));
  EXPECT_TRUE(LogHas("-WARNING: WasKeyPressed: key code -1 out of range"));
  EXPECT_TRUE(LogHas("-WARNING: WasKeyReleased: key code 100000 out of range"));
  EXPECT_TRUE(LogHas("-WARNING: IsKeyHeld: key code 256 out of range"));
  // Three codes times four functions give 12 warning rows, and nothing else is logged.
  EXPECT_EQ(LogLines().size(), 12u);

  // A message with a key beyond the table is dropped, not queued.
  ASSERT_TRUE(kernel->System_Initiate());
  // 300 is past the range, so the message is dropped with a warning instead of becoming an event.
  events.Push(Key(M::KeyDown, 300));
  int queued = 0;
  Run([&](int) {
    InputEvent e;
    while (kernel->PopInputEvent(&e)) ++queued;
    return true;
  });
  EXPECT_EQ(queued, 0);
  EXPECT_TRUE(LogHas("-WARNING: Input event with key code 300 ignored"));
}

}  // namespace
}  // namespace kernel_test
