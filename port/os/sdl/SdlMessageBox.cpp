#include "port/os/sdl/SdlMessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/os/CodePage.h"
#include "port/services.h"

namespace port::os {

namespace {
std::atomic<bool> gForcedHeadless{false};
}

void SetMessageBoxesHeadless(bool headless) { gForcedHeadless = headless; }

namespace sdl {

namespace {

bool HeadlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

void ToLog(const std::string& title, const std::string& text, MessageBoxKind kind) {
  const LogLevel level = kind == MessageBoxKind::Error     ? LogLevel::Error
                         : kind == MessageBoxKind::Warning ? LogLevel::Warning
                                                           : LogLevel::Info;
  const std::string line = "Message box \"" + title + "\": " + text;
  Log(level, line);
  // With the default sink the line is on stderr already.
  if (CurrentLogSink()) std::fprintf(stderr, "%s\n", CodePageToUtf8(line).c_str());
}

}  // namespace

bool SdlMessageBox::Headless() {
  if (gForcedHeadless) return true;
  const char* ci = std::getenv("CI");
  if (ci && *ci) return true;
  return HeadlessDriver(SDL_GetCurrentVideoDriver()) || HeadlessDriver(std::getenv("SDL_VIDEODRIVER"));
}

void SdlMessageBox::Show(const std::string& title, const std::string& text, MessageBoxKind kind) {
  if (Headless()) {
    ToLog(title, text, kind);
    return;
  }
  const Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                       : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                         : SDL_MESSAGEBOX_INFORMATION;
  if (SDL_ShowSimpleMessageBox(flags, CodePageToUtf8(title).c_str(), CodePageToUtf8(text).c_str(),
                               nullptr) != 0) {
    ToLog(title, text, kind);  // never lose the text
  }
}

}  // namespace sdl
}  // namespace port::os
