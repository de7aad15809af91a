#pragma once
#include <cstdint>

namespace port::os {

// The modifier keys as they stood when a key event happened. The event
// queue runs ahead of the kernel, so the live keyboard state may already be
// past them.
struct KeyModifiers {
  bool known = false;  // false: the kernel asks IKeyboardState instead
  bool shift = false, ctrl = false, alt = false;
  bool capsLock = false, scrollLock = false, numLock = false;
};

// One window message, as the kernel's window procedure sees it. Coordinates
// are in back-buffer (client) pixels, except the wheel's, which are desktop
// coordinates as Windows gives them (IWindowBackend::ScreenToClient maps them).
// Key codes are Windows virtual keys and characters are code-page bytes.
struct PlatformMsg {
  enum Type {
    None,
    Close,          // close box, Alt+F4 or the desktop asking to quit
    Activate,       // focus or minimised state changed: see active, minimized
    Size,
    Paint,
    KeyDown,
    KeyUp,
    SysKeyDown,     // with Alt held, or F10
    SysKeyUp,
    MouseMove,
    ButtonDown,
    ButtonUp,
    DoubleClick,
    Wheel,
    Lock,
    Unlock,
    WinTab,         // Tab pressed with a Windows key held (the keyboard hook's case)
    Char,           // a character typed without a key press of its own (an input
                    // method, a compose sequence, an on-screen keyboard): ch
  };
  Type type = None;
  int vk = 0;
  bool repeat = false;
  uint8_t ch = 0;
  int x = 0, y = 0;
  int wheel = 0;       // in Windows units: 120 a notch
  bool active = false;
  bool minimized = false;
  KeyModifiers modifiers;  // key messages
};

class IEventSource {
 public:
  virtual ~IEventSource() = default;
  // Takes one pending message without waiting; false when there is none.
  virtual bool Poll(PlatformMsg& out) = 0;
  // Sends synthetic key presses (the Win+Tab replay); false if none went out.
  // The desktop already has the keys here, so the real source only reports
  // them as sent.
  virtual bool SendKeys(const int* vks, int count) = 0;
};

class IKeyboardState {
 public:
  virtual ~IKeyboardState() = default;
  virtual bool IsDown(int vk) const = 0;
  virtual bool IsToggled(int vk) const = 0;
  // Bit set of the held buttons as Windows VK codes 1, 2 and 4.
  virtual unsigned MouseButtons() const = 0;
};

}  // namespace port::os
