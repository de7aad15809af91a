#pragma once
// The real SDL event path for tests: a hidden window of its own on the
// offscreen driver, SDL's queue and the event source that reads it. A test
// pushes what SDL delivers (keys, text, keymap changes) and gives Source()
// to the kernel in place of a scripted message queue.
#include <memory>
#include <string>

#include "port/os/Events.h"

namespace port::os::sdl {
class SdlEventSource;
class SdlWindow;
}  // namespace port::os::sdl

namespace port::testing {

// The modifier keys held at a key event.
struct HeldModifiers {
  bool shift = false, alt = false;
};

class SdlEventFeed {
 public:
  using Held = HeldModifiers;

  // SDL key codes: a character key's is its character ('a', ' '); these
  // two type none.
  static const int kEnter;
  static const int kLeftAlt;

  SdlEventFeed();
  ~SdlEventFeed();
  // False when the window could not be made.
  bool Ready() const;
  os::IEventSource& Source();

  // A key press or release on the standard US map.
  void Key(bool down, int keyCode, Held held = {});
  // Text as the keyboard, an input method or an on-screen keyboard sends it.
  void Text(const std::string& utf8);
  void KeymapChanged();

 private:
  std::unique_ptr<os::sdl::SdlWindow> window_;
  std::unique_ptr<os::sdl::SdlEventSource> source_;
};

}  // namespace port::testing
