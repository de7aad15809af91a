#include "port/os/sdl/SdlMessageBox.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/os/BoxText.h"
#include "port/os/CodePage.h"
#include "port/os/Paths.h"
#include "port/os/Termination.h"
#include "port/os/posix/WaitForProgram.h"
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

const char* KindName(MessageBoxKind kind) {
  switch (kind) {
    case MessageBoxKind::Info: return "info";
    case MessageBoxKind::Warning: return "warning";
    case MessageBoxKind::Error: return "error";
  }
  return "info";
}

// The box program beside the executable (port/programs), or "" when there is
// none.
std::string BoxProgram() {
  std::string executable;
  if (!paths::ExecutablePath(executable)) return std::string();
  const std::string program = executable.substr(0, executable.find_last_of('/') + 1) + "message-box";
  return access(program.c_str(), X_OK) == 0 ? program : std::string();
}

// The desktop's size in pixels; 0 where it is not known.
SDL_DisplayMode Screen() {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode = SDL_DisplayMode{};
  return mode;
}

}  // namespace

bool SdlMessageBox::Headless() {
  if (gForcedHeadless) return true;
  const char* ci = std::getenv("CI");
  if (ci && *ci) return true;
  return HeadlessDriver(SDL_GetCurrentVideoDriver()) || HeadlessDriver(std::getenv("SDL_VIDEODRIVER"));
}

void SdlMessageBox::Show(const std::string& title, const std::string& text, MessageBoxKind kind) {
  // Once the game is asked to end, no one waits for a click.
  if (Headless() || TerminationSignal() != 0) {
    ToLog(title, text, kind);
    return;
  }
  // The box is as wide as its longest line and as high as its lines, so
  // long lines are broken to fit the screen, and lines past its height are
  // left out of the box (the log has the whole text).
  const SDL_DisplayMode screen = Screen();
  const std::string broken = BreakIntoLines(text, BoxColumns(screen.w));
  const std::string kept = KeepLines(broken, BoxRows(screen.h));
  if (kept != broken) ToLog(title, text, kind);
  const std::string lines = CodePageToUtf8(kept);
  // The box shows in a program of its own, so that a request to end the game
  // can take it away: the box of SDL's own cannot be left before a click.
  const std::string program = BoxProgram();
  if (!program.empty()) {
    const auto end = posix::WaitForProgram({program, KindName(kind), CodePageToUtf8(title), lines});
    if (end != posix::ProgramEnd::Succeeded) ToLog(title, text, kind);  // never lose the text
    return;
  }
  const Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                       : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                         : SDL_MESSAGEBOX_INFORMATION;
  if (SDL_ShowSimpleMessageBox(flags, CodePageToUtf8(title).c_str(), lines.c_str(), nullptr) != 0) {
    ToLog(title, text, kind);  // never lose the text
  }
}

}  // namespace sdl
}  // namespace port::os
