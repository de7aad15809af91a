#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <initializer_list>

#include "port/os/Termination.h"

namespace port::os {

namespace {

std::atomic<unsigned> gRequests{0};
std::atomic<int> gSignal{0};
// Read end, write end. Made before any handler is installed, so a handler
// never makes it.
int gWake[2] = {-1, -1};

void MakeWakePipe() {
  static const bool made = [] {
    if (pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
    return true;
  }();
  (void)made;
}

void OnTerminationSignal(int signal) {
  const int savedErrno = errno;
  RequestTermination(signal);
  errno = savedErrno;
}

}  // namespace

void HandleTerminationSignals() {
  MakeWakePipe();
  struct sigaction action {};
  action.sa_handler = &OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes in progress go on; the waits that must wake poll the
  // wake descriptor.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // A signal ignored from the start stays ignored: "nohup" keeps the game
    // running after its terminal closed.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

unsigned TerminationRequests() { return gRequests.load(); }

int TerminationSignal() { return gSignal.load(); }

void RequestTermination(int signal) {
  MakeWakePipe();
  gSignal.store(signal);
  gRequests.fetch_add(1);
  // A full pipe wakes its readers already.
  const char byte = 1;
  if (gWake[1] >= 0) (void)!write(gWake[1], &byte, 1);
}

void ForgetTerminationRequests() {
  MakeWakePipe();
  char bytes[64];
  while (gWake[0] >= 0 && read(gWake[0], bytes, sizeof bytes) > 0) {
  }
  gRequests.store(0);
  gSignal.store(0);
}

int TerminationWakeDescriptor() {
  MakeWakePipe();
  return gWake[0];
}

}  // namespace port::os
