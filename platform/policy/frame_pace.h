// The pace of the frames a backend shows: at most 60 a second, as if every
// frame were shown at a refresh of a 60 Hz display. The animation advances
// one step per frame and was made for that rate.
//
// A frame is shown at its tick of a 60 Hz clock on CLOCK_MONOTONIC: the
// backend holds it until then, sleeping to an absolute deadline so that
// the pace does not drift, and shows it. The ticks go on from the frame
// before, one frame a tick. A frame that comes after its tick is shown at
// once, and the clock starts again from it: no burst of frames makes up for
// it, and the next frame is held a whole tick after it. No two frames are
// shown less than a tick apart, less a margin: a frame may go a moment
// before its tick, so that a display's own vertical sync at about 60 Hz
// takes each frame at its refresh. Mesa's vblank_mode=0, which says not to
// wait for the refresh, lifts the pace.
#pragma once

#include <cstdint>

struct FramePace {
  bool lifted = false;          // vblank_mode=0: no holding at all
  bool started = false;         // a frame has been shown
  std::int64_t anchor = 0;      // when the clock last started, in nanoseconds
  std::int64_t ticks = 0;       // the last frame's tick, counted from the anchor
  std::int64_t lastShown = 0;   // when the last frame had been shown
  std::int64_t lastCallback = 0;      // frameIsDue's: the display's last callback
  std::int64_t callbackInterval = 0;  // and the time since the one before
};

inline constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
inline constexpr std::int64_t framesPerSecond = 60;
inline constexpr std::int64_t tickNanoseconds = nanosecondsPerSecond / framesPerSecond;  // whole ns, rounded down
// How far before its tick a frame may be shown.
inline constexpr std::int64_t onTimeMargin = 1'000'000;

// Now on CLOCK_MONOTONIC, in nanoseconds: the pace's clock.
std::int64_t monotonicNow();

// A pace for this process: lifted when vblank_mode is 0, read as Mesa reads
// it (a number: "00", " 0" and "0x0" are 0 too).
FramePace paceFromEnvironment();

// When the frame ready at `now` is to be shown: `now` itself, or a later
// moment to hold it to.
std::int64_t showingTime(const FramePace& pace, std::int64_t now);
// The frame was handed to the display at `handedAt`, and the display had
// taken it by `shownAt`: the clock moves on to the next tick, or starts
// again from a frame that came after its own.
void noteFrameShown(FramePace& pace, std::int64_t handedAt, std::int64_t shownAt);
// Holds the frame ready now until its showing time on CLOCK_MONOTONIC, and
// gives the moment it is handed to the display; noteFrameShown follows the
// swap.
std::int64_t holdToShowingTime(const FramePace& pace);

// For a backend whose frames come at the display's own callbacks, which it
// cannot hold (a browser's requestAnimationFrame): whether the callback at
// `now` is to draw. Each frame takes the next tick of the 60 Hz clock, and
// a callback is in time for a tick from half a callback before it; so a
// 60 Hz display draws at every callback, a 120 Hz one at every second, a
// 144 Hz one at two in five, and none more often than 60 a second. A frame
// a whole tick late starts the clock again.
bool frameIsDue(FramePace& pace, std::int64_t now);
