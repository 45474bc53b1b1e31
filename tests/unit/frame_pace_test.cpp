// The pace of 60 frames a second that backends keep after each swap, on a
// clock the test sets: where each frame is held, and that the pace neither
// drifts nor makes up for a late frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <iterator>

#include "platform/tinygl/frame_pace.h"

namespace {

constexpr std::int64_t millisecond = 1'000'000;
constexpr std::int64_t start = 5'000 * millisecond;

// Tick k after `from`, in whole nanoseconds: 1/60 s is 16 666 666.67 ns.
std::int64_t tickAfter(std::int64_t from, std::int64_t k) { return from + k * 1'000'000'000 / 60; }

TEST(FramePace, HoldsEachFastFrameToTheNextTickWithoutDrift) {
  FramePace pace;
  ASSERT_EQ(nextDeadline(pace, start), 0) << "the first frame starts the clock";
  for (std::int64_t k = 1; k <= 600; ++k) {
    const std::int64_t frameEnds = tickAfter(start, k - 1) + 4 * millisecond;
    ASSERT_EQ(nextDeadline(pace, frameEnds), tickAfter(start, k)) << "frame " << k;
  }
  EXPECT_EQ(tickAfter(start, 600), start + 10'000 * millisecond) << "600 frames take 10 s to the nanosecond";
}

TEST(FramePace, ALateFrameRestartsTheClockWithNoBurstAfterIt) {
  FramePace pace;
  nextDeadline(pace, start);
  ASSERT_EQ(nextDeadline(pace, start + 3 * millisecond), tickAfter(start, 1));
  const std::int64_t stalled = tickAfter(start, 1) + 100 * millisecond;
  EXPECT_EQ(nextDeadline(pace, stalled), 0) << "a late frame is not held";
  // The frames after it are held one tick apart from the late one, not
  // drawn at once to catch up.
  for (std::int64_t k = 1; k <= 3; ++k)
    EXPECT_EQ(nextDeadline(pace, tickAfter(stalled, k - 1) + millisecond), tickAfter(stalled, k));
}

// A swap that the display's own vertical sync held to 60 Hz ends at about
// the tick: it is not held again, and the ticks go on where they were.
TEST(FramePace, AFrameEndingAtItsTickIsNotHeld) {
  FramePace pace;
  nextDeadline(pace, start);
  EXPECT_EQ(nextDeadline(pace, tickAfter(start, 1) - millisecond / 2), 0);
  EXPECT_EQ(nextDeadline(pace, tickAfter(start, 2) - millisecond / 4), 0);
  EXPECT_EQ(nextDeadline(pace, tickAfter(start, 2) + millisecond), tickAfter(start, 3));
}

// Frames of every length, each starting where the last was let go: none
// is held for more than one tick, and ten seconds never hold more than 600
// frames, the one that starts the clock aside.
TEST(FramePace, NeverHoldsLongerThanATickNorShowsMoreThanSixtyASecond) {
  const std::int64_t workMicroseconds[] = {2000, 9000, 15900, 16400, 16700, 20000, 40000, 500, 33400};
  FramePace pace;
  std::int64_t now = start;
  int frames = 0;
  for (int i = 0; now < start + 10'000 * millisecond; ++i) {
    const std::int64_t deadline = nextDeadline(pace, now);
    ++frames;
    if (deadline != 0) {
      ASSERT_GT(deadline, now);
      ASSERT_LE(deadline - now, tickAfter(0, 1));
      now = deadline;
    }
    now += workMicroseconds[i % std::size(workMicroseconds)] * 1000;
  }
  EXPECT_LE(frames, 601);
  EXPECT_GT(frames, 300) << "the pace held frames it did not need to";
}

TEST(FramePace, MesasVblankModeZeroLiftsIt) {
  struct Case {
    const char* value;  // null: unset
    bool lifted;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"0", true}, Case{"1", false}, Case{"3", false}}) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    if (c.value) setenv("vblank_mode", c.value, 1);
    else unsetenv("vblank_mode");
    FramePace pace = paceFromEnvironment();
    EXPECT_EQ(pace.lifted, c.lifted);
    nextDeadline(pace, start);
    const std::int64_t held = nextDeadline(pace, start + millisecond);
    EXPECT_EQ(held != 0, !c.lifted);
  }
  unsetenv("vblank_mode");
}

}  // namespace

namespace {

// Displays of every refresh rate call back at their rate; the frames they
// draw keep to 60 a second, and a 60 Hz display draws at every callback.
TEST(FramePace, DisplayCallbacksDrawNoMoreThanSixtyFramesASecond) {
  struct Display {
    double hertz;
    int framesIn10Seconds;  // at the least; never above 601
  };
  for (const Display& display : {Display{60, 599}, Display{75, 599}, Display{120, 599}, Display{144, 599},
                                 Display{240, 599}, Display{59.94, 598}, Display{30, 299}}) {
    SCOPED_TRACE(display.hertz);
    FramePace pace;
    int frames = 0;
    for (int i = 0; i < static_cast<int>(10 * display.hertz); ++i)
      frames += frameIsDue(pace, start + static_cast<std::int64_t>(i * 1e9 / display.hertz));
    EXPECT_LE(frames, 601);
    EXPECT_GE(frames, display.framesIn10Seconds);
  }
}

TEST(FramePace, AtSixtyHertzEveryCallbackDrawsEvenWithJitter) {
  FramePace pace;
  const std::int64_t jitter[] = {0, 400'000, -300'000, 900'000, -800'000, 100'000};
  for (int i = 0; i < 600; ++i)
    ASSERT_TRUE(frameIsDue(pace, tickAfter(start, i) + jitter[i % 6])) << "callback " << i;
}

}  // namespace
