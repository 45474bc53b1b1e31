// The pace's clock and its sleep, each platform's own: CLOCK_MONOTONIC and
// clock_nanosleep to an absolute deadline (pace_clock_posix.cpp); Windows'
// performance counter and a high-resolution waitable timer
// (pace_clock_windows.cpp), since there clock_nanosleep on the monotonic
// clock fails at once and a pace built on it would never sleep.
// monotonicNow (frame_pace.h) reads the clock.
#pragma once

#include <cstdint>

// Sleeps until the clock reads `deadline`, in nanoseconds, or later.
void sleepUntil(std::int64_t deadline);
