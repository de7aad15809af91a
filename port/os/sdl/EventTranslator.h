#pragma once
// SDL events to the kernel's window messages. Pure apart from its own state
// (focus, minimised, the characters of held keys, characters still to hand
// out), so tests feed it synthetic events.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "port/os/Events.h"
#include "port/os/Window.h"

namespace port::os::sdl {

// How window coordinates map to back-buffer pixels: window points → drawable
// pixels → the back buffer's centred rectangle in the drawable.
struct ViewMapping {
  int windowWidth = 0, windowHeight = 0;
  int drawableWidth = 0, drawableHeight = 0;
  int backBufferWidth = 0, backBufferHeight = 0;  // 0: no back buffer yet (identity)

  Point ToBackBuffer(double windowX, double windowY) const;
  Point ToWindow(Point backBuffer) const;
};

struct TranslateContext {
  ViewMapping view;
  int windowX = 0, windowY = 0;  // window position on the desktop
  uint32_t windowId = 0;         // 0: accept every window's events
  bool fullScreen = false;
};

class EventTranslator {
 public:
  EventTranslator();
  // Translates `e`. `next` is the event queued after it, or null; when the
  // translation used it (the text of a key press) *consumedNext is set and the
  // caller drops it. False when `e` gives no message.
  //
  // Every character of a text event is typed once: the first with the key
  // press it follows at once, the others (and all of a text that follows no
  // key press) as Char messages, which wait in TakePending.
  bool Translate(const SDL_Event& e, const SDL_Event* next, const TranslateContext& ctx,
                 PlatformMsg& out, bool* consumedNext);
  // The oldest character message a text event left; false when none waits.
  // They come before any later event.
  bool TakePending(PlatformMsg& out);

  bool Active() const { return focused_ && !minimized_; }

 private:
  bool TranslateWindow(const SDL_WindowEvent& w, PlatformMsg& out);
  bool TranslateKey(const SDL_KeyboardEvent& k, const SDL_Event* next,
                    const TranslateContext& ctx, PlatformMsg& out, bool* consumedNext);
  bool TranslateText(const SDL_TextInputEvent& t, const TranslateContext& ctx, PlatformMsg& out);
  // Char messages for the non-zero bytes from `first` on.
  void QueueCharacters(const std::vector<uint8_t>& bytes, size_t first);

  bool focused_ = false;
  bool minimized_ = false;
  bool lastActive_ = false;
  uint8_t heldChar_[SDL_NUM_SCANCODES];
  std::deque<PlatformMsg> pending_;
};

}  // namespace port::os::sdl
