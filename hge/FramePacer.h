#pragma once
#include <cstdint>

// Adaptive frame delay: keeps a smoothed measure of the work time of a frame
// and asks for an extra delay so that a whole number of frames fills a second.
class FramePacer {
 public:
  // Extra delay in ms for a frame whose callbacks took workMs.
  uint32_t Update(uint32_t workMs, uint32_t fixedDeltaMs);

  float average = 0.0f;  // smoothed work time in ms
};
