#include "platform/policy/frame_pace.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/policy/pace_clock.h"

namespace {

// The k-th tick after the anchor, exact in whole nanoseconds: 1/60 s is no
// whole number of them, so the ticks are counted rather than added up.
std::int64_t tick(const FramePace& pace, std::int64_t k) {
  return pace.anchor + k * nanosecondsPerSecond / framesPerSecond;
}

}  // namespace

FramePace paceFromEnvironment() {
  FramePace pace;
  const char* mode = std::getenv("vblank_mode");
  if (mode == nullptr) return pace;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(mode, &end, 0);
  while (end != mode && *end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
  pace.lifted = end != mode && *end == '\0' && errno == 0 && value == 0;
  return pace;
}

std::int64_t showingTime(const FramePace& pace, std::int64_t now) {
  if (pace.lifted || !pace.started) return now;
  // Never less than a tick (less the margin) after the frame before, also
  // where that one took long to show: the ticks alone would allow it.
  const std::int64_t due = std::max(tick(pace, pace.ticks + 1), pace.lastShown + tickNanoseconds) - onTimeMargin;
  return std::max(now, due);
}

void noteFrameShown(FramePace& pace, std::int64_t handedAt, std::int64_t shownAt) {
  if (pace.lifted) return;
  pace.lastShown = shownAt;
  if (!pace.started || handedAt > tick(pace, pace.ticks + 1)) {  // the first, or late: the clock starts here
    pace.started = true;
    pace.anchor = shownAt;
    pace.ticks = 0;
    return;
  }
  ++pace.ticks;
}

std::int64_t holdToShowingTime(const FramePace& pace) {
  const std::int64_t now = monotonicNow();
  const std::int64_t due = showingTime(pace, now);
  if (due <= now) return now;
  sleepUntil(due);
  return monotonicNow();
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
  if (now < next - pace.callbackInterval / 2) return false;
  if (now >= tick(pace, pace.ticks + 2)) {
    pace.anchor = now;
    pace.ticks = 0;
  } else {
    ++pace.ticks;
  }
  return true;
}
