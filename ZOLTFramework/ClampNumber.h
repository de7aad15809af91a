#pragma once
// Clamping for values a script, a settings file or a save file hands in:
// unlike std::clamp and std::max, a NaN does not pass but takes the lower
// bound.
#include <algorithm>

namespace ZOLTFramework {

inline float ClampNumber(float value, float low, float high) { return value >= low ? std::min(value, high) : low; }

inline float AtLeast(float value, float low) { return value >= low ? value : low; }

}  // namespace ZOLTFramework
