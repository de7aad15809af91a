#pragma once
#include "port/os/Clock.h"

namespace port::os::fake {

// A clock that moves only when told to, or when someone sleeps on it.
class ManualClock : public IClock {
 public:
  uint32_t TickMs() override {
    ++tickReads;
    uint32_t now = tick;
    tick += autoAdvanceMs;
    return now;
  }
  void SleepMs(uint32_t ms) override {
    ++sleeps;
    sleptMs += ms;
    tick += ms;
  }
  LocalTime Now() override { return localTime; }

  void Advance(uint32_t ms) { tick += ms; }

  uint32_t tick = 0;
  // Added after every TickMs read, for loops that wait for the tick to move.
  uint32_t autoAdvanceMs = 0;
  LocalTime localTime{2024, 1, 2, 3, 4, 5, 6, 2};
  int tickReads = 0;
  int sleeps = 0;
  uint64_t sleptMs = 0;
};

}  // namespace port::os::fake
