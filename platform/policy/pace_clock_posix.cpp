#include <time.h>

#include <cerrno>

#include "platform/policy/frame_pace.h"
#include "platform/policy/pace_clock.h"

std::int64_t monotonicNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * nanosecondsPerSecond + now.tv_nsec;
}

void sleepUntil(std::int64_t deadline) {
  const timespec until = {static_cast<time_t>(deadline / nanosecondsPerSecond),
                          static_cast<long>(deadline % nanosecondsPerSecond)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}
