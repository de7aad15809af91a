#pragma once
#include <cstdint>

namespace port::os {

struct LocalTime {
  int year, month, day, hour, minute, second, millisecond, dayOfWeek;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start; wraps like a 32-bit Windows tick.
  virtual uint32_t TickMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  virtual LocalTime Now() = 0;
};

}  // namespace port::os
