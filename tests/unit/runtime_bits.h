// The bit patterns of expected_bits.h are glibc's: the program takes its
// sin, cos and sqrt from the platform's C runtime, and the generators of
// tests/tools/ work them out with glibc's (Python's math is glibc's), whose
// results are correctly rounded. On Windows the runtime is MinGW-w64's,
// linked into the program: its sin and cos are the x87 unit's fsin and
// fcos, which reduce the argument with the processor's 66-bit pi. Far from
// a multiple of pi/2 their doubles round to the same floats as glibc's;
// near one, where the result is small, most of its bits differ. Measured
// under Wine on x86-64 (the instructions are the processor's, so Windows
// itself gives the same there), every pattern of expected_bits.h holds but
// those listed here.
#pragma once

#include <array>
#include <cstdint>

struct RuntimeDifference {
  const char* value;          // which value of expected_bits.h, and why it differs
  std::uint32_t glibcBits;    // as expected_bits.h has it
  std::uint32_t runtimeBits;  // as this platform's runtime makes it
  int unitsInTheLastPlace;    // how far apart the two floats are
};

// cos(pi/2 in double), the cosine at the corner of the pentagon at 90°:
// glibc's is the correctly rounded 6.123233995736766e-17, the x87's
// 6.1230317691118863e-17, of which only the leading 16 bits agree.
inline constexpr std::uint64_t glibcCosineOfHalfPi = 0x3C91A62633145C07;
#ifdef _WIN32
inline constexpr std::uint64_t runtimeCosineOfHalfPi = 0x3C91A60000000000;
inline constexpr std::array<RuntimeDifference, 1> runtimeDifferences = {{
    {.value = "pentagonCornerX[1], (-cos(90 degrees) / 10) times the corner radius",
     .glibcBits = 0xA2C02B1A,
     .runtimeBits = 0xA2C0297A,
     .unitsInTheLastPlace = 416},
}};
#else
inline constexpr std::uint64_t runtimeCosineOfHalfPi = glibcCosineOfHalfPi;
inline constexpr std::array<RuntimeDifference, 0> runtimeDifferences = {};
#endif

// The pattern this platform's runtime makes where glibc makes `glibcBits`.
constexpr std::uint32_t onThisRuntime(std::uint32_t glibcBits) {
  for (const RuntimeDifference& difference : runtimeDifferences)
    if (difference.glibcBits == glibcBits) return difference.runtimeBits;
  return glibcBits;
}
