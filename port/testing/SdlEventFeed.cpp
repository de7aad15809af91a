/*
 * Drives SDL's real event queue for tests. The constructor makes a window and an event source that
 * reads it. Key, Text and KeymapChanged push synthetic events onto SDL's queue, and the test reads
 * them back through Source().
 */
#include "port/testing/SdlEventFeed.h"

#include <SDL.h>

#include <cstring>

#include "port/os/sdl/SdlEventSource.h"
#include "port/os/sdl/SdlWindow.h"

namespace port::testing {

// Defined here rather than in the header, which does not include SDL.
const int SdlEventFeed::kEnter = SDLK_RETURN;
const int SdlEventFeed::kLeftAlt = SDLK_LALT;

SdlEventFeed::SdlEventFeed()
    : window_(std::make_unique<os::sdl::SdlWindow>()),
      source_(std::make_unique<os::sdl::SdlEventSource>(window_.get())) {
  // On failure nothing is drained and Ready() reports false.
  if (!window_->Create("events", 0, 0)) return;
  // What the new window itself brought is not the test's.
  os::PlatformMsg m;
  // Polling until nothing is left discards what the window's creation queued, so the first message
  // a test reads is one it pushed.
  while (source_->Poll(m)) {
  }
}

SdlEventFeed::~SdlEventFeed() {
  // The source was built on the window's pointer, so it goes before the window is destroyed.
  source_.reset();
  window_->Destroy();
}

bool SdlEventFeed::Ready() const { return window_->Exists(); }

os::IEventSource& SdlEventFeed::Source() { return *source_; }

void SdlEventFeed::Key(bool down, int keyCode, Held held) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.windowID = SDL_GetWindowID(window_->Handle());
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = keyCode;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(keyCode);
  // Held shift and alt map to the left-side modifier bits; with neither held, mod is 0.
  e.key.keysym.mod = static_cast<uint16_t>((held.shift ? KMOD_LSHIFT : 0) | (held.alt ? KMOD_LALT : 0));
  SDL_PushEvent(&e);
}

void SdlEventFeed::Text(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(window_->Handle());
  // e{} zeroes the array and at most its size minus one bytes are copied, so the text always ends
  // with a 0; longer text is cut.
  std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void SdlEventFeed::KeymapChanged() {
  SDL_Event e{};
  e.type = SDL_KEYMAPCHANGED;
  SDL_PushEvent(&e);
}

}  // namespace port::testing
