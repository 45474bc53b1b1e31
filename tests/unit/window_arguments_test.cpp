// The viewport's float arguments as the ints OpenGL takes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/policy/nearest_int.h"

namespace {

// Halves go away from zero, not to even: 2.5 gives 3. NaN gives 0, and values past ±1000000000
// stop there, infinities included; that bound fits an int and is exact as a float, which INT_MAX
// is not.
TEST(NearestInt, RoundsHalvesAwayAndHoldsTheRest) {
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    int expected;
  } cases[] = {
      {0.0f, 0},           {-0.0f, 0},           {640.0f, 640},        {639.4f, 639},
      {0.5f, 1},           {1.5f, 2},            {2.5f, 3},            {-0.5f, -1},
      {-2.5f, -3},         {std::nanf(""), 0},   {-std::nanf(""), 0},  {infinity, 1000000000},
      {-infinity, -1000000000}, {3.0e9f, 1000000000}, {-3.0e38f, -1000000000},
      {1.0e9f, 1000000000},
  };
  for (const auto& c : cases) EXPECT_EQ(nearestInt(c.value), c.expected) << c.value;
}

}  // namespace
