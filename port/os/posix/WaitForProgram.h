#pragma once
#include <string>
#include <vector>

namespace port::os::posix {

enum class ProgramEnd {
  Succeeded,    // it ended with status 0
  Failed,       // it could not start, or ended otherwise
  Interrupted,  // a request to end the game came first (see Termination.h)
};

// Starts the program (argv[0] is its path) in a process group of its own and
// waits until it ends. When a request to end the game comes meanwhile, the
// whole group (the program and whatever it started) is killed and reaped,
// and the wait ends at once. For programs that wait for the player, such as
// a message box.
ProgramEnd WaitForProgram(const std::vector<std::string>& argv);

}  // namespace port::os::posix
