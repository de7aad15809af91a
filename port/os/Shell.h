#pragma once
#include <string>

namespace port::os {

class IShell {
 public:
  virtual ~IShell() = default;
  // Opens a file or URL with the desktop's handler; true when it was started.
  virtual bool Open(const std::string& target) = 0;
  virtual bool StartProcess(const std::string& program, const std::string& arguments) = 0;
};

class IDesktop {
 public:
  virtual ~IDesktop() = default;
  virtual bool SetWallpaper(const std::string& imagePath) = 0;
  virtual bool SetScreenSaver(const std::string& path) = 0;
};

}  // namespace port::os
