// The pace of 60 frames a second that backends keep as they show frames,
// on a clock the test sets: when each frame is shown, that the pace does not
// drift, and that no two frames are shown less than a tick apart, however
// late one of them was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/policy/frame_pace.h"
#include "tests/environment.h"

namespace {

constexpr std::int64_t millisecond = 1'000'000;
constexpr std::int64_t start = 5'000 * millisecond;

// Tick k after `from`, in whole nanoseconds: 1/60 s is 16 666 666.67 ns.
std::int64_t tickAfter(std::int64_t from, std::int64_t k) { return from + k * 1'000'000'000 / 60; }

struct Frame {
  std::int64_t work;  // from the last frame shown to this one's being ready
  std::int64_t swap;  // how long showing it takes
};

struct Shown {
  std::int64_t ready, handed, shown;
};

// Frames drawn one after the other on the simulated clock, as a backend's
// showAtPace shows them.
std::vector<Shown> run(FramePace& pace, const std::vector<Frame>& frames, std::int64_t from = start) {
  std::vector<Shown> shown;
  std::int64_t now = from;
  for (const Frame& frame : frames) {
    const std::int64_t ready = now + frame.work;
    const std::int64_t handed = showingTime(pace, ready);
    now = handed + frame.swap;
    noteFrameShown(pace, handed, now);
    shown.push_back({ready, handed, now});
  }
  return shown;
}

std::vector<Frame> alike(int count, Frame frame) { return std::vector<Frame>(static_cast<std::size_t>(count), frame); }

TEST(FramePace, ShowsEachFastFrameAtItsTickWithoutDrift) {
  FramePace pace;
  const std::vector<Shown> shown = run(pace, alike(601, {4 * millisecond, millisecond / 4}));
  const std::int64_t first = shown[0].shown;
  EXPECT_EQ(shown[0].handed, start + 4 * millisecond) << "the first frame starts the clock";
  for (std::size_t k = 1; k < shown.size(); ++k)
    ASSERT_EQ(shown[k].handed, tickAfter(first, static_cast<std::int64_t>(k)) - onTimeMargin) << "frame " << k;
  EXPECT_EQ(tickAfter(first, 600), first + 10'000 * millisecond) << "600 frames take 10 s to the nanosecond";
}

// A frame made slow on purpose comes after its tick: it is shown at once,
// and the clock starts again from it, so the frame after is held a tick
// (less the margin) instead of being shown at once to catch up.
TEST(FramePace, AFrameAfterItsTickIsShownAtOnceAndTheNextATickAfterIt) {
  FramePace pace;
  std::vector<Frame> frames = alike(3, {2 * millisecond, millisecond / 4});
  frames.push_back({100 * millisecond, millisecond / 4});
  frames.push_back({2 * millisecond, millisecond / 4});
  frames.push_back({2 * millisecond, millisecond / 4});
  const std::vector<Shown> shown = run(pace, frames);
  EXPECT_EQ(shown[3].handed, shown[3].ready) << "a late frame is not held";
  EXPECT_EQ(shown[4].handed, tickAfter(shown[3].shown, 1) - onTimeMargin);
  EXPECT_EQ(shown[5].handed, tickAfter(shown[3].shown, 2) - onTimeMargin) << "the ticks go on from the late frame";
}

// A frame ready within the margin before its tick (as one the display's
// vertical sync held to about 60 Hz is) is not held, and the ticks go on
// where they were; one ready earlier is held to its tick less the margin.
TEST(FramePace, AFrameReadyWithinTheMarginOfItsTickIsNotHeld) {
  FramePace pace;
  const std::int64_t anchor = run(pace, {{0, 0}})[0].shown;
  struct Case {
    std::int64_t ready, handed;
  };
  const Case cases[] = {{tickAfter(anchor, 1) - millisecond / 2, tickAfter(anchor, 1) - millisecond / 2},
                        {tickAfter(anchor, 2) - millisecond / 4, tickAfter(anchor, 2) - millisecond / 4},
                        {tickAfter(anchor, 3) - 5 * millisecond, tickAfter(anchor, 3) - onTimeMargin}};
  for (const Case& c : cases) {
    const std::int64_t handed = showingTime(pace, c.ready);
    EXPECT_EQ(handed, c.handed);
    noteFrameShown(pace, handed, handed);
  }
  EXPECT_EQ(pace.ticks, 3) << "no tick was lost";
}

// Frames and swaps of every length, some longer than a tick: none is held
// for more than a tick, no two are shown less than a tick (less the margin)
// apart, from the moment one is shown to the moment the next is handed
// over, and ten seconds never show more than 600 frames, the one that starts
// the clock aside.
TEST(FramePace, NoTwoFramesAreShownLessThanATickApartWhateverTheirLengths) {
  const std::int64_t work[] = {2000, 9000, 15900, 16400, 16700, 20000, 40000, 500, 33400, 0};
  const std::int64_t swap[] = {100, 300, 900, 1500, 4000, 17000, 200};
  std::vector<Frame> frames;
  for (std::size_t i = 0; i < 700; ++i)
    frames.push_back({work[i % std::size(work)] * 1000, swap[i % std::size(swap)] * 1000});
  FramePace pace;
  const std::vector<Shown> shown = run(pace, frames);
  int inTenSeconds = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_LE(shown[i].handed - shown[i].ready, tickAfter(0, 1));
    if (i > 0) {
      ASSERT_GE(shown[i].handed - shown[i - 1].shown, tickAfter(0, 1) - onTimeMargin);
    }
    inTenSeconds += shown[i].handed < shown[0].handed + 10'000 * millisecond;
  }
  EXPECT_LE(inTenSeconds, 601);
  EXPECT_GT(inTenSeconds, 300) << "the pace held frames it did not need to";
}

// Mesa reads vblank_mode as a number; the pace reads it the same way.
TEST(FramePace, MesasVblankModeZeroLiftsIt) {
  struct Case {
    const char* value;  // null: unset
    bool lifted;
  };
  const Case cases[] = {{nullptr, false}, {"0", true},  {"1", false},  {"3", false}, {"00", true},
                        {" 0", true},     {"0 ", true}, {"0x0", true}, {"", false},  {"0a", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? std::string("'") + c.value + "'" : "unset");
    setVariable("vblank_mode", c.value);
    FramePace pace = paceFromEnvironment();
    EXPECT_EQ(pace.lifted, c.lifted);
    const std::vector<Shown> shown = run(pace, alike(2, {millisecond, 0}));
    EXPECT_EQ(shown[1].handed != shown[1].ready, !c.lifted);
  }
  setVariable("vblank_mode", nullptr);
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
