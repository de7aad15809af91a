/*
 * Both desktop requests only write a log line and return false. A screen saver path that
 * IsWindowsProgram recognises gets a warning instead of the plain notice.
 */
#include "port/os/posix/LoggingDesktop.h"

#include "port/os/posix/SpawnShell.h"
#include "port/services.h"

namespace port::os::posix {

bool LoggingDesktop::SetWallpaper(const std::string& imagePath) {
  Log("Desktop wallpaper not changed (not supported here): " + imagePath);
  return false;
}

bool LoggingDesktop::SetScreenSaver(const std::string& path) {
  if (IsWindowsProgram(path)) {
    Log(LogLevel::Warning, "Refused to start a Windows program: " + path);
  } else {
    Log("Screen saver not changed (not supported here): " + path);
  }
  return false;
}

}  // namespace port::os::posix
