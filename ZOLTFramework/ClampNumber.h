#pragma once
// Clamping for values a script, a settings file or a save file hands in:
// unlike std::clamp and std::max, a NaN does not pass but takes the lower
// bound.
//
// ClampToInteger is the one way a number a script gave, or a number computed
// from one, becomes an integer: truncated toward zero as a cast does, a NaN
// gives 0, and a value beyond the integer type's range (an infinity, 1e30)
// gives the nearest bound. A plain cast of such a value is undefined.
#include <algorithm>
#include <limits>
#include <type_traits>

namespace ZOLTFramework {

inline float ClampNumber(float value, float low, float high) { return value >= low ? std::min(value, high) : low; }

inline float AtLeast(float value, float low) { return value >= low ? value : low; }

template <class Integer>
Integer ClampToInteger(double value) {
  static_assert(std::is_integral_v<Integer>, "an integer type");
  using Limits = std::numeric_limits<Integer>;
  if (!(value == value)) return 0;
  // Both bounds are exact as doubles, or round to the power of two above the
  // highest value, which no value of the type reaches.
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<Integer>(value);
}

}  // namespace ZOLTFramework
