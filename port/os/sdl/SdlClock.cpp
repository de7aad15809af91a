#include "port/os/sdl/SdlClock.h"

#include <SDL.h>

#include <ctime>

namespace port::os::sdl {

// SDL_GetTicks is 32-bit and wraps after 49.7 days like the Windows tick;
// callers subtract ticks in unsigned arithmetic.
uint32_t SdlClock::TickMs() { return SDL_GetTicks(); }

void SdlClock::SleepMs(uint32_t ms) { SDL_Delay(ms); }

LocalTime SdlClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                   tm.tm_sec, static_cast<int>(ts.tv_nsec / 1000000), tm.tm_wday};
}

}  // namespace port::os::sdl
