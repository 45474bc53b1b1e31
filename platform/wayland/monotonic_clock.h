// Now on CLOCK_MONOTONIC, in nanoseconds: the clock of the key repeats.
#pragma once

#include <cstdint>
#include <ctime>

namespace wayland {

inline std::int64_t monotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace wayland
