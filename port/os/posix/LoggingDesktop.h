#pragma once
#include "port/os/Shell.h"

namespace port::os::posix {

// Desktop settings belong to the desktop environment here: requests are
// logged and reported as not done.
class LoggingDesktop : public IDesktop {
 public:
  bool SetWallpaper(const std::string& imagePath) override;
  bool SetScreenSaver(const std::string& path) override;
};

}  // namespace port::os::posix
