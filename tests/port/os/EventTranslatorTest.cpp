/*
 * Checks how EventTranslator::Translate turns one SDL event into a PlatformMsg with a
 * Windows-style type, virtual-key code, code-page character, position, wheel amount and activation
 * flags. Each call gets the event, an optional following event it may take along (the text input
 * after a key), a TranslateContext holding full-screen state, window position and the ViewMapping,
 * and a consumed flag it must set. The translator keeps state between calls: the last key-down's
 * character for repeats and key-ups, and the active and minimized flags that decide whether an
 * Activate message is due. ViewMapping also converts back-buffer pixels to window points, the
 * direction used for warps.
 */
#include "port/os/sdl/EventTranslator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "port/os/CodePage.h"

namespace port::os::sdl {
namespace {

using T = PlatformMsg::Type;

// Zero-initialized so every field the test does not set, such as the timestamp, window id and
// unused modifiers, is 0; any nonzero repeat marks an auto-repeat.
SDL_Event Key(bool down, SDL_Scancode scan, SDL_Keycode sym, uint16_t mod = 0, int repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = static_cast<uint8_t>(repeat);
  e.key.keysym.scancode = scan;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// strncpy copies at most size - 1 bytes, so the last byte keeps the terminator from the zeroing
// even for text that is cut short.
SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// The default (10, 20) is the position the button cases expect back in the message.
SDL_Event Button(bool down, uint8_t button, uint8_t clicks, int x = 10, int y = 20) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Window(uint8_t event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// One row: the key event, the text that follows it, and the type, vk and ch the message must
// carry.
struct KeyCase {
  const char* what;
  SDL_Event key;
  const char* text;  // the SDL_TEXTINPUT queued after the key, or null
  T type;
  int vk;
  int ch;
};

// vk follows the layout's key symbol where it is an ASCII letter ("layout letter": scancode Q with
// symbol 'a' gives 'A') and the scancode otherwise ("AZERTY digit row" gives '2'). ch is the
// following text converted to a Windows-1252 byte, 0 when the page has no byte or no text follows,
// a control code for Ctrl+letter (C gives 3, Z gives 26), or the key's own code for backspace,
// tab, enter and escape. Alt, or F10 alone, gives SysKeyDown, but Right Alt with Ctrl does not.
TEST(EventTranslatorTest, KeysGiveWindowsCodesAndCodePageCharacters) {
  SetCodePage(CodePage::Windows1252);
  const KeyCase cases[] = {
      {"letter", Key(true, SDL_SCANCODE_A, 'a'), "a", T::KeyDown, 'A', 'a'},
      {"shifted letter", Key(true, SDL_SCANCODE_A, 'a', KMOD_LSHIFT), "A", T::KeyDown, 'A', 'A'},
      {"layout letter (AZERTY A on Q)", Key(true, SDL_SCANCODE_Q, 'a'), "a", T::KeyDown, 'A', 'a'},
      {"AZERTY digit row", Key(true, SDL_SCANCODE_2, 0xE9), "\xC3\xA9", T::KeyDown, '2', 0xE9},
      {"euro sign", Key(true, SDL_SCANCODE_E, 'e', KMOD_MODE), "\xE2\x82\xAC", T::KeyDown, 'E', 0x80},
      {"no byte for it", Key(true, SDL_SCANCODE_F, 0x436), "\xD0\xB6", T::KeyDown, 'F', 0},
      {"AltGr is Ctrl+Alt, not a system key", Key(true, SDL_SCANCODE_Q, 'q', KMOD_RALT | KMOD_LCTRL),
       "@", T::KeyDown, 'Q', '@'},
      {"backspace", Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), nullptr, T::KeyDown, 8, 8},
      {"tab", Key(true, SDL_SCANCODE_TAB, SDLK_TAB), nullptr, T::KeyDown, 9, 9},
      {"enter", Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN), nullptr, T::KeyDown, 0x0D, 13},
      {"keypad enter", Key(true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), nullptr, T::KeyDown, 0x0D, 13},
      {"escape", Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), nullptr, T::KeyDown, 0x1B, 27},
      {"ctrl+C", Key(true, SDL_SCANCODE_C, 'c', KMOD_LCTRL), nullptr, T::KeyDown, 'C', 3},
      {"ctrl+Z", Key(true, SDL_SCANCODE_Z, 'z', KMOD_RCTRL), nullptr, T::KeyDown, 'Z', 26},
      {"alt+F4", Key(true, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT), nullptr, T::SysKeyDown, 0x73, 0},
      {"alt+enter", Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), nullptr, T::SysKeyDown, 0x0D, 13},
      {"F10", Key(true, SDL_SCANCODE_F10, SDLK_F10), nullptr, T::SysKeyDown, 0x79, 0},
      {"F1", Key(true, SDL_SCANCODE_F1, SDLK_F1), nullptr, T::KeyDown, 0x70, 0},
      {"alt itself", Key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), nullptr, T::SysKeyDown, 0x12, 0},
      {"alt+left win", Key(true, SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LALT | KMOD_LGUI), nullptr, T::SysKeyDown, 0x5B, 0},
      {"right win", Key(true, SDL_SCANCODE_RGUI, SDLK_RGUI, KMOD_RGUI), nullptr, T::KeyDown, 0x5C, 0},
      {"right shift", Key(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT), nullptr, T::KeyDown, 0x10, 0},
      {"right ctrl", Key(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL), nullptr, T::KeyDown, 0x11, 0},
      {"left arrow", Key(true, SDL_SCANCODE_LEFT, SDLK_LEFT), nullptr, T::KeyDown, 0x25, 0},
      {"delete", Key(true, SDL_SCANCODE_DELETE, SDLK_DELETE), nullptr, T::KeyDown, 0x2E, 0},
      {"page down", Key(true, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), nullptr, T::KeyDown, 0x22, 0},
      {"pause", Key(true, SDL_SCANCODE_PAUSE, SDLK_PAUSE), nullptr, T::KeyDown, 0x13, 0},
      {"space", Key(true, SDL_SCANCODE_SPACE, ' '), " ", T::KeyDown, 0x20, ' '},
      {"keypad 7, NumLock on", Key(true, SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM), "7", T::KeyDown, 0x67, '7'},
      {"keypad 7, NumLock off", Key(true, SDL_SCANCODE_KP_7, SDLK_KP_7), nullptr, T::KeyDown, 0x24, 0},
      {"keypad point, NumLock off", Key(true, SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), nullptr, T::KeyDown, 0x2E, 0},
      {"keypad divide", Key(true, SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE), "/", T::KeyDown, 0x6F, '/'},
      {"semicolon", Key(true, SDL_SCANCODE_SEMICOLON, ';'), ";", T::KeyDown, 0xBA, ';'},
      {"grave (the console key)", Key(true, SDL_SCANCODE_GRAVE, '`'), "`", T::KeyDown, 0xC0, '`'},
      {"left bracket", Key(true, SDL_SCANCODE_LEFTBRACKET, '['), "[", T::KeyDown, 0xDB, '['},
      {"apostrophe", Key(true, SDL_SCANCODE_APOSTROPHE, '\''), "'", T::KeyDown, 0xDE, '\''},
      {"key up", Key(false, SDL_SCANCODE_F1, SDLK_F1), nullptr, T::KeyUp, 0x70, 0},
      {"alt key up", Key(false, SDL_SCANCODE_LALT, SDLK_LALT), nullptr, T::SysKeyUp, 0x12, 0},
  };
  // A fresh translator per row keeps the character remembered from one row out of the next.
  TranslateContext ctx;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EventTranslator t;
    // Rows without text pass a mouse-button event, which must not be taken along; consumed starts
    // true so the check fails if Translate never writes false.
    SDL_Event next = c.text ? Text(c.text) : Button(true, 1, 1);
    PlatformMsg m;
    bool consumed = true;
    ASSERT_TRUE(t.Translate(c.key, &next, ctx, m, &consumed));
    EXPECT_EQ(m.type, c.type);
    EXPECT_EQ(m.vk, c.vk);
    EXPECT_EQ(m.ch, c.ch);
    EXPECT_EQ(consumed, c.text != nullptr) << "only a text event is taken along";
  }
}

// One translator across calls: the auto-repeat and the key-up are passed no text, yet both still
// report the 'q' the key-down took from its text.
TEST(EventTranslatorTest, RepeatAndKeyUpKeepTheKeyDownsCharacter) {
  EventTranslator t;
  TranslateContext ctx;
  PlatformMsg m;
  bool consumed;
  SDL_Event text = Text("q");
  ASSERT_TRUE(t.Translate(Key(true, SDL_SCANCODE_Q, 'q'), &text, ctx, m, &consumed));
  EXPECT_FALSE(m.repeat);
  ASSERT_TRUE(t.Translate(Key(true, SDL_SCANCODE_Q, 'q', 0, 1), &text, ctx, m, &consumed));
  EXPECT_TRUE(m.repeat);
  EXPECT_EQ(m.ch, 'q');
  ASSERT_TRUE(t.Translate(Key(false, SDL_SCANCODE_Q, 'q'), nullptr, ctx, m, &consumed));
  EXPECT_EQ(m.type, T::KeyUp);
  EXPECT_EQ(m.ch, 'q');
  // With no key before it in the same call, a text event becomes a Char message.
  ASSERT_TRUE(t.Translate(Text("x"), nullptr, ctx, m, &consumed)) << "text alone is a character of its own";
  EXPECT_EQ(m.type, T::Char);
  EXPECT_EQ(m.ch, 'x');
}

// Left Win plus Tab is an ordinary KeyDown in a window and turns into WinTab only once
// ctx.fullScreen is set.
TEST(EventTranslatorTest, WinTabGoesToTheHookOnlyInFullScreen) {
  EventTranslator t;
  TranslateContext ctx;
  PlatformMsg m;
  bool consumed;
  const SDL_Event winTab = Key(true, SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LGUI);
  ASSERT_TRUE(t.Translate(winTab, nullptr, ctx, m, &consumed));
  EXPECT_EQ(m.type, T::KeyDown);
  ctx.fullScreen = true;
  ASSERT_TRUE(t.Translate(winTab, nullptr, ctx, m, &consumed));
  EXPECT_EQ(m.type, T::WinTab);
}

// Left, right and middle give 1, 2 and 4; clicks 2 and 4 give DoubleClick while 3 gives ButtonDown
// again; an up event is ButtonUp whatever its count; X1 gives no message and leaves type None and
// vk 0.
TEST(EventTranslatorTest, MouseButtonsDoubleClicksAndWheel) {
  const struct {
    SDL_Event e;
    bool message;
    T type;
    int vk;
  } cases[] = {
      {Button(true, SDL_BUTTON_LEFT, 1), true, T::ButtonDown, 1},
      {Button(true, SDL_BUTTON_RIGHT, 1), true, T::ButtonDown, 2},
      {Button(true, SDL_BUTTON_MIDDLE, 1), true, T::ButtonDown, 4},
      {Button(true, SDL_BUTTON_LEFT, 2), true, T::DoubleClick, 1},
      {Button(true, SDL_BUTTON_LEFT, 3), true, T::ButtonDown, 1},
      {Button(true, SDL_BUTTON_RIGHT, 4), true, T::DoubleClick, 2},
      {Button(false, SDL_BUTTON_LEFT, 2), true, T::ButtonUp, 1},
      {Button(true, SDL_BUTTON_X1, 1), false, T::None, 0},
  };
  TranslateContext ctx;
  for (const auto& c : cases) {
    EventTranslator t;
    PlatformMsg m;
    bool consumed;
    ASSERT_EQ(t.Translate(c.e, nullptr, ctx, m, &consumed), c.message);
    EXPECT_EQ(m.type, c.type);
    EXPECT_EQ(m.vk, c.vk);
    if (c.message) {
      EXPECT_EQ((std::pair{m.x, m.y}), (std::pair{10, 20}));
    }
  }

  // wheel is preciseY times 120, negated when the direction is flipped: 0.5 gives 60, 2 gives 240,
  // and 0 gives no message.
  const struct {
    float precise;
    bool flipped;
    int wheel;
  } wheels[] = {{1, false, 120}, {-1, false, -120}, {1, true, -120}, {0.5f, false, 60},
                {2, false, 240}, {0, false, 0}};
  ctx.windowX = 100, ctx.windowY = 50;
  for (const auto& w : wheels) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = w.precise;
    // The integer y is set as well, but 0.5 truncates to 0 here and must still give 60, so the
    // precise value is the one used.
    e.wheel.y = static_cast<int>(w.precise);
    e.wheel.direction = w.flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    // Expected position is this point plus ctx's window position: (7 + 100, 9 + 50) = (107, 59).
    e.wheel.mouseX = 7, e.wheel.mouseY = 9;
    EventTranslator t;
    PlatformMsg m;
    bool consumed;
    EXPECT_EQ(t.Translate(e, nullptr, ctx, m, &consumed), w.wheel != 0);
    EXPECT_EQ(m.wheel, w.wheel) << w.precise;
    if (w.wheel) {
      EXPECT_EQ((std::pair{m.x, m.y}), (std::pair{107, 59})) << "desktop coordinates";
    }
  }
}

TEST(EventTranslatorTest, PositionsAreBackBufferPixels) {
  const struct {
    ViewMapping view;
    int wx, wy, bx, by;
    bool roundTrip;  // the window is at least as fine as the back buffer
  } cases[] = {
      {{1024, 768, 1024, 768, 0, 0}, 5, 6, 5, 6, true},  // no back buffer yet
      {{1024, 768, 1024, 768, 1024, 768}, 1023, 767, 1023, 767, true},
      {{1280, 720, 1280, 720, 1024, 768}, 160, 0, 0, 0, false},  // pillarbox, 960 wide at 160
      {{1280, 720, 1280, 720, 1024, 768}, 1119, 719, 1022, 766, false},
      {{1280, 720, 1280, 720, 1024, 768}, 100, 0, -64, 0, false},  // in the border
      {{640, 384, 1280, 768, 1024, 768}, 320, 192, 512, 384, false},  // high-density drawable
      {{1920, 1200, 1920, 1200, 1024, 768}, 1759, 1199, 1023, 767, true},
  };
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = c.wx, e.motion.y = c.wy;
    TranslateContext ctx;
    ctx.view = c.view;
    EventTranslator t;
    PlatformMsg m;
    bool consumed;
    ASSERT_TRUE(t.Translate(e, nullptr, ctx, m, &consumed));
    EXPECT_EQ(m.type, T::MouseMove);
    EXPECT_EQ((std::pair{m.x, m.y}), (std::pair{c.bx, c.by})) << c.wx << "," << c.wy;
    // And back: the warp of a back-buffer pixel lands on that pixel.
    Point w = c.view.ToWindow(Point{c.bx, c.by});
    Point again = c.view.ToBackBuffer(w.x, w.y);
    if (c.roundTrip) {
      EXPECT_EQ((std::pair{again.x, again.y}), (std::pair{c.bx, c.by}));
    }
  }
}

// The kernel warps to the ends of an int for a mouse position a script sets
// to NaN, an infinity or 1e30; where the back buffer is shown enlarged or
// below a border, such a point maps beyond an int and stays at its end.
TEST(EventTranslatorTest, AWarpToAnIntsEndStaysInTheInt) {
  // At twice the size kMax doubled would overflow and stays kMax. In the letterbox, (800 - 768) /
  // 2 = 16 rows of border lie above the picture, so y kMin moves down to kMin + 16, which fits.
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const struct {
    ViewMapping view;
    int bx, by, wx, wy;
  } cases[] = {
      {{800, 600, 800, 600, 400, 300}, kMax, kMax, kMax, kMax},  // twice the size
      {{800, 600, 800, 600, 400, 300}, kMin, kMin, kMin, kMin},
      {{1024, 800, 1024, 800, 1024, 768}, kMax, kMax, kMax, kMax},  // letterbox, 16 high
      {{1024, 800, 1024, 800, 1024, 768}, kMin, kMin, kMin, kMin + 16},
  };
  for (const auto& c : cases) {
    const Point w = c.view.ToWindow(Point{c.bx, c.by});
    EXPECT_EQ((std::pair{w.x, w.y}), (std::pair{c.wx, c.wy})) << c.bx << "," << c.by;
  }
}

// One translator for all steps, so each Activate reflects a change against the state left by the
// steps before. A repeated focus gain sends nothing; RESTORED after MINIMIZED makes the window
// active again, but RESTORED when it is not minimized changes nothing and sends nothing.
TEST(EventTranslatorTest, WindowEventsAndActivation) {
  EventTranslator t;
  TranslateContext ctx;
  struct Step {
    SDL_Event e;
    T type;  // None: no message
    bool active, minimized;
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const Step steps[] = {
      {Window(SDL_WINDOWEVENT_SHOWN), T::None, false, false},
      {Window(SDL_WINDOWEVENT_FOCUS_GAINED), T::Activate, true, false},
      {Window(SDL_WINDOWEVENT_FOCUS_GAINED), T::None, false, false},  // no change, no message
      {Window(SDL_WINDOWEVENT_MINIMIZED), T::Activate, false, true},
      {Window(SDL_WINDOWEVENT_RESTORED), T::Activate, true, false},
      {Window(SDL_WINDOWEVENT_FOCUS_LOST), T::Activate, false, false},
      {Window(SDL_WINDOWEVENT_RESTORED), T::None, false, false},
      {Window(SDL_WINDOWEVENT_EXPOSED), T::Paint, false, false},
      {Window(SDL_WINDOWEVENT_SIZE_CHANGED), T::Size, false, false},
      {Window(SDL_WINDOWEVENT_CLOSE), T::Close, false, false},
      {quit, T::Close, false, false},
  };
  // SCOPED_TRACE names the failing step's index, since many steps carry the same event.
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    PlatformMsg m;
    bool consumed;
    const bool got = t.Translate(steps[i].e, nullptr, ctx, m, &consumed);
    EXPECT_EQ(got, steps[i].type != T::None);
    if (!got) continue;
    EXPECT_EQ(m.type, steps[i].type);
    EXPECT_EQ(m.active, steps[i].active);
    EXPECT_EQ(m.minimized, steps[i].minimized);
  }
}

}  // namespace
}  // namespace port::os::sdl
