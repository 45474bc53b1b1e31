/*
 * Converts between surface units and pixels, multiplying in 64 bits, with a fraction above zero
 * taking precedence over the whole scale.
 */
#include "platform/wayland/surface_scale.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace wayland {

namespace {

int clamped(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

int pixelsAtScale(int units, const SurfaceScale& scale) {
  if (scale.fraction <= 0) return clamped(static_cast<std::int64_t>(units) * scale.whole);
  const std::int64_t scaled = static_cast<std::int64_t>(units) * scale.fraction;
  const std::int64_t half = fractionalScaleDenominator / 2;
  // Division truncates towards zero, hence the half added first: 3 units at 180 give (540 + 60) /
  // 120 = 5, and -3 gives -5.
  return clamped((scaled >= 0 ? scaled + half : scaled - half) / fractionalScaleDenominator);
}

int unitsAtScale(int pixels, const SurfaceScale& scale) {
  if (scale.fraction <= 0) return pixels / scale.whole;
  return clamped(static_cast<std::int64_t>(pixels) * fractionalScaleDenominator / scale.fraction);
}

}  // namespace wayland
