/*
 * Runs a program and waits for it while watching for requests to end the game. Start spawns the
 * program by its path in a new process group, with an empty signal mask and default write-failure
 * signals. WaitForProgram then loops: it checks with a non-blocking waitpid, compares the request
 * counter with the value read before the start, and polls the termination wake descriptor with a
 * kPollMs timeout.
 */
#include "port/os/posix/WaitForProgram.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "port/os/Termination.h"
#include "port/os/posix/ChildSignals.h"
#include "port/services.h"

extern char** environ;

namespace port::os::posix {

namespace {

// How often the wait looks whether the program ended.
constexpr int kPollMs = 50;

pid_t Start(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The empty signal mask stops the child from inheriting signals blocked here; process group 0
  // makes the child's pid its group id, which kill(-pid) relies on.
  short flags = POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK;
  GiveChildDefaultWriteSignals(attributes, flags);
  posix_spawnattr_setflags(&attributes, flags);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  pid_t pid = -1;
  // posix_spawn, unlike posix_spawnp, does not search PATH.
  const int error = posix_spawn(&pid, args[0], nullptr, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    Log(LogLevel::Warning, "Can't start " + argv[0] + ": " + std::strerror(error));
    return -1;
  }
  return pid;
}

ProgramEnd EndOf(int status) {
  // Death by a signal, or any nonzero exit code, counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ProgramEnd::Succeeded : ProgramEnd::Failed;
}

}  // namespace

ProgramEnd WaitForProgram(const std::vector<std::string>& argv) {
  if (argv.empty()) return ProgramEnd::Failed;
  // The counter is read before the start, so a request that arrives during the spawn still
  // interrupts the wait.
  const unsigned requestsBefore = TerminationRequests();
  const pid_t pid = Start(argv);
  if (pid < 0) return ProgramEnd::Failed;
  // The wake descriptor stays readable after the first request; with one
  // before the wait, only the timeout paces it.
  pollfd wake{requestsBefore == 0 ? TerminationWakeDescriptor() : -1, POLLIN, 0};
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return EndOf(status);
    // Any waitpid error other than EINTR ends the wait as Failed.
    if (ended < 0 && errno != EINTR) return ProgramEnd::Failed;
    if (TerminationRequests() != requestsBefore) {
      // Kills the whole group, then blocks until the program itself has been reaped.
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return ProgramEnd::Interrupted;
    }
    // poll ignores a negative descriptor, which makes this a plain 50 ms sleep.
    poll(&wake, 1, kPollMs);
  }
}

}  // namespace port::os::posix
