#include "port/os/SdlSubsystem.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "port/os/sdl/DisplayConnectionWatch.h"
#include "port/services.h"

namespace port::os {

namespace {

std::mutex gMutex;
int gCounts[3] = {0, 0, 0};

Uint32 Flag(SdlSubsystem::Kind kind) {
  switch (kind) {
    case SdlSubsystem::Video: return SDL_INIT_VIDEO;
    case SdlSubsystem::Audio: return SDL_INIT_AUDIO;
    case SdlSubsystem::Events: return SDL_INIT_EVENTS;
  }
  return 0;
}

const char* Name(SdlSubsystem::Kind kind) {
  switch (kind) {
    case SdlSubsystem::Video: return "video";
    case SdlSubsystem::Audio: return "audio";
    case SdlSubsystem::Events: return "events";
  }
  return "?";
}

// SDL falls back to its invisible drivers when no display can be opened; a
// game running there would be unseen. They serve only when asked for by name
// (SDL_VIDEODRIVER, as headless runs do).
bool OnUnaskedInvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !asked || std::strstr(asked, driver) == nullptr;
}

std::string DisplayName() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (x11 && *x11) return std::string(" \"") + x11 + "\"";
  if (wayland && *wayland) return std::string(" \"") + wayland + "\"";
  return "";
}

}  // namespace

SdlSubsystem::SdlSubsystem(Kind kind) : kind_(kind) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gCounts[kind] == 0) {
    // The game decides itself when its only window closes.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Signals are the program's (see Termination.h), not a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(Flag(kind)) != 0) {
      Log(LogLevel::Error, std::string("SDL ") + Name(kind) + " start failed: " + SDL_GetError());
      return;
    }
    if (kind == Video && OnUnaskedInvisibleDriver()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      Log(LogLevel::Error, "The display" + DisplayName() + " cannot be opened.");
      return;
    }
    if (kind == Video) sdl::WatchDisplayConnection();
  }
  ++gCounts[kind];
  ok_ = true;
}

SdlSubsystem::~SdlSubsystem() {
  if (!ok_) return;
  std::lock_guard<std::mutex> lock(gMutex);
  if (gCounts[kind_] > 0 && --gCounts[kind_] == 0) SDL_QuitSubSystem(Flag(kind_));
}

void SdlSubsystem::QuitAll() {
  std::lock_guard<std::mutex> lock(gMutex);
  for (int& count : gCounts) count = 0;
  SDL_Quit();
}

int SdlSubsystem::HoldCount(Kind kind) {
  std::lock_guard<std::mutex> lock(gMutex);
  return gCounts[kind];
}

}  // namespace port::os
