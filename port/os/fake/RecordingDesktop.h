/*
 * A test IDesktop that appends each requested path to its list and returns the shared result flag,
 * so tests can check the calls and force failure.
 */
#pragma once
#include <string>
#include <vector>

#include "port/os/Shell.h"

namespace port::os::fake {

class RecordingDesktop : public IDesktop {
 public:
  bool SetWallpaper(const std::string& imagePath) override {
    wallpapers.push_back(imagePath);
    return result;
  }
  bool SetScreenSaver(const std::string& path) override {
    screenSavers.push_back(path);
    return result;
  }
  std::vector<std::string> wallpapers;
  std::vector<std::string> screenSavers;
  bool result = true;
};

}  // namespace port::os::fake
