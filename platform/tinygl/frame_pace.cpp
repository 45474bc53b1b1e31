/*
 * Keeps frames to a 60 Hz clock, either by sleeping after a frame (holdToPace) or by turning
 * callbacks down (frameIsDue). Both find the next tick from the anchor and tick count in the
 * caller's FramePace, and both restart by moving the anchor to now and the count to zero.
 */
#include "platform/tinygl/frame_pace.h"

#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The k-th tick after the anchor, exact in whole nanoseconds: 1/60 s is no
// whole number of them, so the ticks are counted rather than added up.
std::int64_t tick(const FramePace& pace, std::int64_t k) {
  // Multiplying before dividing keeps the rounding from adding up: tick 1 falls at 16,666,666 ns
  // and tick 3 at exactly 50,000,000.
  return pace.anchor + k * nanosecondsPerSecond / framesPerSecond;
}

std::int64_t monotonicNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * nanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

FramePace paceFromEnvironment() {
  FramePace pace;
  const char* mode = std::getenv("vblank_mode");
  pace.lifted = mode != nullptr && std::strcmp(mode, "0") == 0;
  return pace;
}

std::int64_t nextDeadline(FramePace& pace, std::int64_t now) {
  if (pace.lifted) return 0;
  if (!pace.started) {
    pace.started = true;
    pace.anchor = now;
    pace.ticks = 0;
    return 0;
  }
  const std::int64_t next = tick(pace, pace.ticks + 1);
  if (now >= next) {  // late: the clock starts again from here
    pace.anchor = now;
    pace.ticks = 0;
    return 0;
  }
  // The tick is used up even when the frame is not held: one that ends 0.4 ms early returns 0, and
  // the next frame aims at the tick after.
  ++pace.ticks;
  return now >= next - onTimeMargin ? 0 : next;
}

void holdToPace(FramePace& pace) {
  const std::int64_t deadline = nextDeadline(pace, monotonicNow());
  if (deadline == 0) return;
  const timespec until = {static_cast<time_t>(deadline / nanosecondsPerSecond),
                          static_cast<long>(deadline % nanosecondsPerSecond)};
  // A signal may end the sleep early. The deadline is absolute, so the same value serves again
  // without lengthening the wait.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

bool frameIsDue(FramePace& pace, std::int64_t now) {
  if (pace.lastCallback != 0) pace.callbackInterval = now - pace.lastCallback;
  pace.lastCallback = now;
  if (pace.lifted) return true;
  if (!pace.started) {
    pace.started = true;
    pace.anchor = now;
    pace.ticks = 0;
    return true;
  }
  const std::int64_t next = tick(pace, pace.ticks + 1);
  // At 120 Hz the callback at 8.3 ms is before 16.7 - 4.2 = 12.5 ms and is turned down; the one at
  // 16.7 ms draws.
  if (now < next - pace.callbackInterval / 2) return false;
  if (now >= tick(pace, pace.ticks + 2)) {
    pace.anchor = now;
    pace.ticks = 0;
  } else {
    ++pace.ticks;
  }
  return true;
}
