/*
 * Clock interface on SDL's ticks and delay plus local wall-clock time.
 */
#pragma once
#include "port/os/Clock.h"

namespace port::os::sdl {

class SdlClock : public IClock {
 public:
  uint32_t TickMs() override;
  void SleepMs(uint32_t ms) override;
  LocalTime Now() override;
};

}  // namespace port::os::sdl
