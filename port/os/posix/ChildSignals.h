#pragma once
#include <signal.h>
#include <spawn.h>

namespace port::os::posix {

// The game ignores the signals of failed writes (SIGPIPE, SIGXFSZ) and
// handles the failures; a program it starts gets their default actions, as
// every program expects. Adds POSIX_SPAWN_SETSIGDEF to `flags`.
inline void GiveChildDefaultWriteSignals(posix_spawnattr_t& attributes, short& flags) {
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  flags |= POSIX_SPAWN_SETSIGDEF;
}

}  // namespace port::os::posix
