// What the platform's runtime gives where its results differ from glibc's,
// which the bit patterns of expected_bits.h are (runtime_bits.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/unit/runtime_bits.h"

namespace {

std::uint64_t bitsOfDouble(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The one cosine behind every listed difference, as the pentagon's corner
// table works it out: the angle of corner 1 is pi/2 to the last bit.
TEST(RuntimeBits, TheCosineAtARightAngleIsTheRuntimesOwn) {
  const double pi = 3.141592653589793;
  volatile double corner = 1.0;  // not folded by the compiler, which would use its own cosine
  const double angle = (2.0 * corner * pi) / 5.0 + 0.3141592653589793;
  ASSERT_EQ(bitsOfDouble(angle), bitsOfDouble(1.5707963267948966));
  EXPECT_EQ(bitsOfDouble(std::cos(angle)), runtimeCosineOfHalfPi);
}

#ifdef _WIN32
// Each listed difference is as far apart as it says (glibc's runtime has
// none to list).
TEST(RuntimeBits, EachDifferenceIsAsFarApartAsItSays) {
  ASSERT_FALSE(runtimeDifferences.empty());
  for (const RuntimeDifference& difference : runtimeDifferences) {
    SCOPED_TRACE(difference.value);
    // Floats of one sign are ordered as their patterns are.
    ASSERT_EQ(difference.glibcBits >> 31, difference.runtimeBits >> 31);
    const std::int64_t apart = static_cast<std::int64_t>(difference.glibcBits) - difference.runtimeBits;
    EXPECT_EQ(apart < 0 ? -apart : apart, difference.unitsInTheLastPlace);
    EXPECT_EQ(onThisRuntime(difference.glibcBits), difference.runtimeBits);
  }
}
#endif

}  // namespace
