#include "hge/FramePacer.h"

uint32_t FramePacer::Update(uint32_t workMs, uint32_t fixedDeltaMs) {
  const float d = static_cast<float>(workMs);
  float rate = 0.05f;
  if (average * 1.1f < d && average > 15.0f) {
    rate = 0.4f;  // a sudden slow-down is followed quickly
  } else if (average > d && average * 0.75f < d) {
    rate = 0.001f;  // a slight speed-up barely moves the average
  }
  average = average + rate * (d - average);

  int g = static_cast<int>(average);
  if (g != 0) {
    // Round the frame time up so that a whole number of frames fills a
    // second. Above 1000 ms the divisor is 0: no extra delay then.
    const double divisor = 1.0 - (1000 % g) / 1000.0;
    if (g > 1000 || divisor <= 0.0) return 0;
    g = static_cast<int>(g / divisor);
  }
  return g > 0 && static_cast<uint32_t>(g) > fixedDeltaMs ? static_cast<uint32_t>(g) - fixedDeltaMs
                                                          : 0;
}
