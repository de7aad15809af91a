#include "port/testing/Headless.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "port/services.h"

namespace port::testing {

namespace fs = std::filesystem;

// The folder lives until the process ends, and is removed then: it is never
// destroyed itself, so the removal at exit still knows its name after the
// static objects are gone.
static const fs::path& TempRoot() {
  static const fs::path* const root = [] {
    auto* base = new fs::path(fs::temp_directory_path() / ("ombrisca-test-" + std::to_string(getpid())));
    fs::create_directories(*base);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(TempRoot(), ignored);
    });
    return base;
  }();
  return *root;
}

std::string MakeTempFolder(const std::string& hint) {
  static int counter = 0;
  fs::path p = TempRoot() / (hint + "-" + std::to_string(++counter));
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string() + "/";
}

// The GL drivers are loaded and unloaded by SDL; the allocations they keep
// would then show as leaks from an unknown module. Keeping them loaded lets
// the leak checker name them, and tests/lsan.supp silence them.
static void PinSystemDrivers() {
  for (const char* name : {"libEGL_mesa.so.0", "libGLX_mesa.so.0",
                           "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
}

void UseHeadlessDefaults() {
  PinSystemDrivers();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path home = TempRoot() / "home";
  for (const char* sub : {"", ".local/share", ".local/state", ".config"}) {
    fs::create_directories(home / sub);
  }
  setenv("HOME", home.c_str(), 0);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 0);
  setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 0);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 0);
}

// Names of the process's threads other than the main one.
static std::vector<std::string> OtherThreads() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
    if (task.path().filename() == std::to_string(getpid())) continue;
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    names.push_back(name.empty() ? task.path().filename().string() : name);
  }
  return names;
}

std::vector<std::string> EndHeadlessRun() {
  port::ReleaseRealServices();
  // A joined thread can linger in the task list for a moment.
  std::vector<std::string> left = OtherThreads();
  for (int wait = 0; !left.empty() && wait < 2000; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    left = OtherThreads();
  }
  return left;
}

}  // namespace port::testing
