// Keyboard and mouse input: the event queue, the per-frame key state, the
// stored mouse position and the key names.
#include <array>
#include <cstring>
#include <string>

#include "hge/ColorRGBA.h"
#include "hge/HGE_Impl.h"
#include "port/os/Events.h"
#include "port/os/Window.h"

namespace {
// Key codes index mKeyStates and the name table, so valid codes run from 0 to 255.
constexpr int kKeyCount = 256;

port::os::IWindowBackend* Window() { return port::Services().window; }

bool IsKeyCode(int key) { return key >= 0 && key < kKeyCount; }

// The modifier state as the keyboard reports it now, used when an event carries none: shift, ctrl
// and alt come from IsDown, the three locks from IsToggled.
port::os::KeyModifiers SnapshotOf(const port::os::IKeyboardState& keyboard) {
  port::os::KeyModifiers held;
  held.known = true;
  held.shift = keyboard.IsDown(vk::Shift);
  held.ctrl = keyboard.IsDown(vk::Ctrl);
  held.alt = keyboard.IsDown(vk::Alt);
  held.capsLock = keyboard.IsToggled(vk::CapsLock);
  held.scrollLock = keyboard.IsToggled(vk::ScrollLock);
  held.numLock = keyboard.IsToggled(vk::NumLock);
  return held;
}

int ModifierFlags(const port::os::KeyModifiers& held) {
  // With shift and caps lock on, for example, this gives InputShift | InputCapsLock.
  return (held.shift ? InputShift : 0) | (held.ctrl ? InputCtrl : 0) | (held.alt ? InputAlt : 0) |
         (held.capsLock ? InputCapsLock : 0) | (held.scrollLock ? InputScrollLock : 0) |
         (held.numLock ? InputNumLock : 0);
}

const std::array<std::string, kKeyCount>& KeyNames() {
  // The table is built once, on the first call; C++ runs a function-local static's initialiser
  // only once. Every code not named below reads "?".
  static const std::array<std::string, kKeyCount> names = [] {
    std::array<std::string, kKeyCount> n;
    n.fill("?");
    n[0x01] = "Left Mouse Button";
    n[0x02] = "Right Mouse Button";
    n[0x04] = "Middle Mouse Button";
    n[0x08] = "Backspace";
    n[0x09] = "Tab";
    n[0x0D] = "Enter";
    n[0x10] = "Shift";
    n[0x11] = "Ctrl";
    n[0x12] = "Alt";
    n[0x13] = "Pause";
    n[0x14] = "Caps Lock";
    n[0x1B] = "Escape";
    n[0x20] = "Space";
    n[0x21] = "Page Up";
    n[0x22] = "Page Down";
    n[0x23] = "End";
    n[0x24] = "Home";
    n[0x25] = "Left Arrow";
    n[0x26] = "Up Arrow";
    n[0x27] = "Right Arrow";
    n[0x28] = "Down Arrow";
    n[0x2D] = "Insert";
    n[0x2E] = "Delete";
    // For example n[0x35] becomes "5", and the next loop makes n[0x43] "C".
    for (int i = 0; i <= 9; ++i) n[0x30 + i] = std::string(1, static_cast<char>('0' + i));
    for (int i = 0; i < 26; ++i) n[0x41 + i] = std::string(1, static_cast<char>('A' + i));
    n[0x5B] = "Left Win";
    n[0x5C] = "Right Win";
    n[0x5D] = "Application";
    for (int i = 0; i <= 9; ++i) n[0x60 + i] = "NumPad " + std::to_string(i);
    n[0x6A] = "Multiply";
    n[0x6B] = "Add";
    n[0x6D] = "Subtract";
    n[0x6E] = "Decimal";
    n[0x6F] = "Divide";
    // This covers F1 at 0x70 through F12 at 0x7B.
    for (int i = 0; i < 12; ++i) n[0x70 + i] = "F" + std::to_string(i + 1);
    n[0x90] = "Num Lock";
    n[0x91] = "Scroll Lock";
    n[0xBA] = "Semicolon";
    n[0xBB] = "Equals";
    n[0xBC] = "Comma";
    n[0xBD] = "Minus";
    n[0xBE] = "Period";
    n[0xBF] = "Slash";
    n[0xC0] = "Grave";
    n[0xDB] = "Left bracket";
    n[0xDC] = "Backslash";
    n[0xDD] = "Right bracket";
    n[0xDE] = "Apostrophe";
    return n;
  }();
  return names;
}
}  // namespace

void HGE_Impl::InputInit() {
  // Bit 1 of each entry means pressed this frame and bit 2 released this frame; both start
  // cleared.
  std::memset(mKeyStates, 0, sizeof mKeyStates);
  // The stored position starts where the cursor is, so that hover works
  // before the first mouse move.
  auto* window = Window();
  if (!window) return;
  const port::os::Point cursor = window->CursorPosition();
  float x = static_cast<float>(cursor.x);
  float y = static_cast<float>(cursor.y);
  // The cursor comes in client pixels and is stored as logical points, like the positions of mouse
  // events.
  ScreenToLogical(&x, &y);
  StoreMousePos(x, y);
}

void HGE_Impl::QueueInputEvent(int type, int key, int flags, int chr, float x, float y,
                               int wheel, const port::os::KeyModifiers* heldAtEvent) {
  // A bad code drops the whole event before any state changes, mouse events included.
  if (!IsKeyCode(key)) {
    LogWarning("Input event with key code %d ignored", key);
    return;
  }
  auto* keyboard = port::Services().keyboard;
  auto* window = Window();

  InputEvent event;
  event.type = type;
  event.key = key;
  event.flags = flags;

  switch (type) {
    // Auto-repeat sets no pressed bit, so WasKeyPressed is true once per press, not once per
    // repeat.
    case InputKeyDown:
      // A character typed without a key presses no key.
      if (key != 0 && !(flags & InputRepeat)) mKeyStates[key] |= 1;
      event.chr = chr;
      break;
    case InputKeyUp:
      // Both bits can be set at once when a key goes down and up within one frame.
      mKeyStates[key] |= 2;
      event.chr = chr;
      break;
    case InputMouseWheel:
      event.wheel = wheel;
      event.key = 0;
      // The wheel position becomes client pixels here and, like other mouse positions, logical
      // points below.
      if (window) {
        // The wheel reports desktop coordinates.
        const auto p = window->ScreenToClient(
            port::os::Point{static_cast<int>(x), static_cast<int>(y)});
        x = static_cast<float>(p.x);
        y = static_cast<float>(p.y);
      }
      break;
    default:
      break;
  }

  // Key events have no position of their own; they carry the stored mouse position, which is
  // already logical.
  if (type == InputKeyDown || type == InputKeyUp) {
    event.x = mMouseX;
    event.y = mMouseY;
  } else {
    ScreenToLogical(&x, &y);
    event.x = x;
    event.y = y;
  }

  // Capture keeps mouse input coming while the cursor is outside the window, and mMouseCaptured
  // keeps RefreshMouseOver reporting the mouse as over the window.
  if (type == InputMouseDown) {
    mKeyStates[key] |= 1;
    if (window) window->Capture(true);
    mMouseCaptured = true;
  } else if (type == InputMouseUp) {
    mKeyStates[key] |= 2;
    if (window) window->Capture(false);
    // In the foreground the system cursor is warped to the stored logical position, and the event
    // reports that position instead of the release point.
    if (window && window->IsForeground()) {
      SetMousePos(mMouseX, mMouseY);
      event.x = mMouseX;
      event.y = mMouseY;
    }
    mMouseCaptured = false;
  }

  // Modifiers known at event time win; otherwise the keyboard's state at this moment is used; with
  // neither, only the caller's flags remain.
  if (heldAtEvent && heldAtEvent->known) {
    event.flags |= ModifierFlags(*heldAtEvent);
  } else if (keyboard) {
    event.flags |= ModifierFlags(SnapshotOf(*keyboard));
  }

  // Positions are clamped to the logical screen: with mScreenWidth 800, x = -3 becomes 0 and x =
  // 812.5 becomes 799.
  if (event.x < 0.0f) event.x = 0.0f;
  if (event.y < 0.0f) event.y = 0.0f;
  if (event.x >= static_cast<float>(mScreenWidth)) event.x = static_cast<float>(mScreenWidth - 1);
  if (event.y >= static_cast<float>(mScreenHeight)) event.y = static_cast<float>(mScreenHeight - 1);

  // The event waits here for PopInputEvent and GetFrameInputEvent until ClearQueue drops it.
  mFrameEvents.push_back(event);

  if (type == InputKeyDown || type == InputMouseDown) {
    // A character typed without a key leaves the last key as it was.
    if (event.key != 0) mLastKey = event.key;
    // Every key or mouse press overwrites mLastChar, even with 0.
    mLastChar = event.chr;
  } else if (type == InputMouseMove) {
    // Only move events update the stored position, and they store the clamped value.
    mMouseX = event.x;
    mMouseY = event.y;
  } else if (type == InputMouseWheel) {
    // The wheel sum grows over the frame until ClearQueue resets it.
    mWheelSum += event.wheel;
  }
}

void HGE_Impl::ClearQueue() {
  // Only per-frame state is reset; the stored mouse position and the capture flag carry over to
  // the next frame.
  mFrameEvents.clear();
  mPopped = 0;
  std::memset(mKeyStates, 0, sizeof mKeyStates);
  mLastKey = 0;
  mLastChar = 0;
  mWheelSum = 0;
}

void HGE_Impl::RefreshMouseOver() {
  auto* window = Window();
  mMouseOver = mMouseCaptured || (mHasWindow && window && window->IsMouseInside());
}

bool HGE_Impl::PopInputEvent(InputEvent* event) {
  // mPopped is the read cursor, so each event is handed out once; a null event still consumes one.
  if (mPopped >= mFrameEvents.size()) return false;
  if (event) *event = mFrameEvents[mPopped];
  ++mPopped;
  return true;
}

bool HGE_Impl::GetFrameInputEvent(int index, InputEvent* event) {
  // Random access by index, which leaves the pop cursor where it is.
  if (index < 0 || static_cast<std::size_t>(index) >= mFrameEvents.size()) return false;
  if (event) *event = mFrameEvents[static_cast<std::size_t>(index)];
  return true;
}

void HGE_Impl::GetMousePos(float* x, float* y) {
  if (x) *x = mMouseX;
  if (y) *y = mMouseY;
}

void HGE_Impl::SetMousePos(float x, float y) {
  auto* window = Window();
  if (!mHasWindow || !window) return;
  LogicalToScreen(&x, &y);
  // The logical position is turned into client pixels and truncated before the warp.
  window->Warp(TruncateToInt(x), TruncateToInt(y));
}

void HGE_Impl::StoreMousePos(float x, float y) {
  mMouseX = x;
  mMouseY = y;
}

int HGE_Impl::GetMouseWheel() { return mWheelSum; }

bool HGE_Impl::IsMouseOverWindow() { return mMouseOver; }

bool HGE_Impl::WasKeyPressed(int key) {
  if (!IsKeyCode(key)) {
    LogWarning("WasKeyPressed: key code %d out of range", key);
    return false;
  }
  // True from the press until the next ClearQueue.
  return (mKeyStates[key] & 1) != 0;
}

bool HGE_Impl::WasKeyReleased(int key) {
  if (!IsKeyCode(key)) {
    LogWarning("WasKeyReleased: key code %d out of range", key);
    return false;
  }
  return (mKeyStates[key] & 2) != 0;
}

bool HGE_Impl::IsKeyHeld(int key) {
  if (!IsKeyCode(key)) {
    LogWarning("IsKeyHeld: key code %d out of range", key);
    return false;
  }
  auto* keyboard = port::Services().keyboard;
  if (!keyboard) return false;
  // For a mouse button, the key code itself is tested as a bit of the button mask; other keys use
  // IsDown. Either way this is the state at call time, not the per-frame bits.
  if (key == vk::LeftButton || key == vk::RightButton || key == vk::MiddleButton) {
    return (keyboard->MouseButtons() & static_cast<unsigned>(key)) != 0;
  }
  return keyboard->IsDown(key);
}

const char* HGE_Impl::GetKeyName(int key) {
  if (!IsKeyCode(key)) {
    LogWarning("GetKeyName: key code %d out of range", key);
    return "?";
  }
  // The pointer refers into a static table, so it stays valid for the life of the program.
  return KeyNames()[key].c_str();
}

int HGE_Impl::GetLastKey() { return mLastKey; }
int HGE_Impl::GetLastChar() { return mLastChar; }
