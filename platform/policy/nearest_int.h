// Float arguments turned into the ints OpenGL takes.
#pragma once

#include <algorithm>
#include <cmath>

// The nearest int, halves away from zero; NaN gives 0, and anything beyond
// a billion (infinities too) is held there, inside the int range.
inline int nearestInt(float value) {
  constexpr float limit = 1.0e9f;
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -limit, limit)));
}
