// The pace of the frames a backend shows: at most 60 a second, as if every
// swap waited for the refresh of a 60 Hz display. The animation advances one
// step per frame and was made for that rate.
//
// After each swap the backend holds the program until the next tick of a
// 60 Hz clock on CLOCK_MONOTONIC, sleeping to an absolute deadline so that
// the pace does not drift. A frame that misses its tick is not made up for:
// the clock starts again from the late frame, so no burst of frames follows.
// A frame that ends within a moment of its tick (as one held by the
// display's own vertical sync at 60 Hz does) is not held at all. Mesa's
// vblank_mode=0, which says not to wait for the refresh, lifts the pace too.
#pragma once

#include <cstdint>

struct FramePace {
  bool lifted = false;          // vblank_mode=0: no holding at all
  bool started = false;         // a frame has been shown
  std::int64_t anchor = 0;      // when the clock last started, in nanoseconds
  std::int64_t ticks = 0;       // ticks since then
  std::int64_t lastCallback = 0;      // frameIsDue's: the display's last callback
  std::int64_t callbackInterval = 0;  // and the time since the one before
};

inline constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
inline constexpr std::int64_t framesPerSecond = 60;
// Within this much of its tick, a frame is on time.
inline constexpr std::int64_t onTimeMargin = 1'000'000;

// A pace for this process: lifted when vblank_mode is 0.
FramePace paceFromEnvironment();

// Where to hold the frame that ended at `now`: the deadline to sleep to, or
// 0 for none. Advances the pace to that deadline.
std::int64_t nextDeadline(FramePace& pace, std::int64_t now);

// Reads CLOCK_MONOTONIC and sleeps to the next deadline, if any.
void holdToPace(FramePace& pace);

// For a backend whose frames come at the display's own callbacks, which it
// cannot hold (a browser's requestAnimationFrame): whether the callback at
// `now` is to draw. Each frame takes the next tick of the 60 Hz clock, and
// a callback is in time for a tick from half a callback before it; so a
// 60 Hz display draws at every callback, a 120 Hz one at every second, a
// 144 Hz one at two in five, and none more often than 60 a second. A frame
// a whole tick late starts the clock again.
bool frameIsDue(FramePace& pace, std::int64_t now);
