// The Wayland window's size in pixels at the output's scale: whole scales
// multiply; a fractional scale (in 120ths, wp_fractional_scale_v1)
// multiplies and rounds halfway away from zero, as the protocol says for a
// toplevel. Debian's compositors offer no fractional scale, so this is
// where that path is tested.
#include <gtest/gtest.h>

#include <climits>

#include "platform/wayland/surface_scale.h"

namespace {

using wayland::SurfaceScale;

struct ScaleCase {
  int units;
  SurfaceScale scale;
  int pixels;
};

TEST(SurfaceScale, PixelsAreTheUnitsTimesTheScaleRoundedHalfwayAwayFromZero) {
  const ScaleCase cases[] = {
      {640, {1, 0}, 640},     {640, {2, 0}, 1280},  {480, {3, 0}, 1440},
      {640, {2, 180}, 960},   {480, {2, 180}, 720},  // 1.5: the fraction wins over the whole scale
      {101, {1, 150}, 126},   // 1.25: 126.25
      {1, {1, 180}, 2},       // 1.5: halfway, away from zero
      {3, {1, 140}, 4},       // 7/6: 3.5
      {5, {1, 132}, 6},       // 1.1: 5.5
      {7, {1, 120}, 7},       // 1
      {-1, {1, 180}, -2},     // away from zero on the other side too
      {0, {1, 180}, 0},
      {INT_MAX, {2, 0}, INT_MAX},    // no overflow: the largest there is
      {INT_MAX / 2, {1, 360}, INT_MAX},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.units << " units at " << c.scale.whole << ", " << c.scale.fraction << "/120");
    EXPECT_EQ(wayland::pixelsAtScale(c.units, c.scale), c.pixels);
  }
}

TEST(SurfaceScale, UnitsOfAPixelSizeAreRoundedDown) {
  EXPECT_EQ(wayland::unitsAtScale(1280, {2, 0}), 640);
  EXPECT_EQ(wayland::unitsAtScale(1281, {2, 0}), 640);
  EXPECT_EQ(wayland::unitsAtScale(1000, {1, 180}), 666);  // 666.67
  EXPECT_EQ(wayland::unitsAtScale(960, {2, 180}), 640);
}

}  // namespace
