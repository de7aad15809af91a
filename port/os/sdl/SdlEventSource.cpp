#include "port/os/sdl/SdlEventSource.h"

#include "port/os/sdl/SdlWindow.h"

namespace port::os::sdl {

bool SdlEventSource::Poll(PlatformMsg& out) {
  // Without a window SDL's video (and its event queue) may not be running.
  if (!window_->Exists()) return false;
  // The rest of a text comes before anything newer.
  if (translator_.TakePending(out)) return true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    SDL_Event next;
    bool hasNext = false;
    if (e.type == SDL_KEYDOWN) {
      hasNext = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
    }
    bool consumed = false;
    const bool have =
        translator_.Translate(e, hasNext ? &next : nullptr, window_->Context(), out, &consumed);
    if (consumed) SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
         e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_ENTER)) {
      window_->ReapplyCursor();
    }
    if (have) return true;
  }
  return false;
}

// The desktop saw the Windows key and Tab itself; there is nothing to replay.
bool SdlEventSource::SendKeys(const int* vks, int count) { return vks && count > 0; }

}  // namespace port::os::sdl
