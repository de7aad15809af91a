#pragma once
#include <functional>
#include <string>
#include <vector>

#include "port/os/Shell.h"

namespace port::os::posix {

// Starts argv[0] (looked up in PATH) with exactly these arguments, without a
// shell, and reaps it in the background. True when it was started.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
bool SpawnDetached(const std::vector<std::string>& argv);

// Windows executables and scripts, by extension (".exe", ".bat", ...).
bool IsWindowsProgram(const std::string& target);

// Opening goes through xdg-open with the target as its one argument; local
// paths are resolved like every other path first. Windows programs are
// refused with a warning.
class SpawnShell : public IShell {
 public:
  explicit SpawnShell(Spawner spawn = SpawnDetached) : spawn_(std::move(spawn)) {}
  bool Open(const std::string& target) override;
  bool StartProcess(const std::string& program, const std::string& arguments) override;

 private:
  Spawner spawn_;
};

}  // namespace port::os::posix
