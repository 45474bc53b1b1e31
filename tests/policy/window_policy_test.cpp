// The window policy's rules, under a window system with no display at all
// (null_window_system.h): what the program's callbacks hear, turn by turn,
// for what the window system tells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/policy/frame_pace.h"
#include "platform/policy/window_limits.h"
#include "platform/policy/window_policy.h"
#include "tests/environment.h"
#include "tests/policy/null_window_system.h"

namespace {

// What the program's callbacks heard, in order.
std::vector<std::string> heard;
WindowState* window = nullptr;
int postsPerIdle = 1;
int slowFrame = -1;  // the display callback that takes 30 ms to draw, or -1

void note(const std::string& what) {
  heard.push_back((nullWindows[0].dispatching || nullWindows[1].dispatching) ? "inside the dispatch: " + what : what);
}

void onReshape(int width, int height) { note("reshape " + std::to_string(width) + "x" + std::to_string(height)); }
void onKey(unsigned char key, int x, int y) {
  note("key " + std::to_string(key) + " at " + std::to_string(x) + "," + std::to_string(y));
  if (key == 27) std::exit(0);
}
void onIdle() {
  note("idle");
  for (int i = 0; i < postsPerIdle; ++i) postRedisplay(*window);
}
void onDisplay() {
  const int frame = static_cast<int>(std::count(heard.begin(), heard.end(), "display"));
  note("display");
  if (frame == slowFrame) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  swapWindowBuffers(*window);
}

WindowEvents events(std::initializer_list<WindowEvent> list) { return WindowEvents(list); }
WindowEvent reshape(int width, int height) { return reshapeEvent(width, height); }
WindowEvent of(WindowEvent::Kind kind) { return eventOf(kind); }
WindowEvent seen(bool hidden, bool covered, bool offScreen) { return visibilityEvent({hidden, covered, offScreen}); }

class WindowPolicyTest : public testing::Test {
 protected:
  void SetUp() override {
    w = WindowState{};
    heard.clear();
    nullWindows[0] = {};
    nullWindows[1] = {};
    postsPerIdle = 1;
    slowFrame = -1;
    setVariable("PLENARA_WINDOW_SYSTEM", nullptr);
    setVariable("vblank_mode", nullptr);
    window = &w;
  }
  void TearDown() override {
    letGoOfTheWindow(w);
    window = nullptr;
  }

  // glutInit, the window over the systems given, and the program's callbacks.
  int open(std::vector<WindowSystem> given = {nullWindowSystem(0)}) {
    systems = std::move(given);
    pointers.clear();
    for (const WindowSystem& system : systems) pointers.push_back(&system);
    startWindowing(w, nullptr, nullptr);
    askForWindowSize(w, 640, 480);
    const int made = createWindow(w, "title", pointers);
    w.callbacks = {.display = onDisplay, .idle = idles ? onIdle : nullptr, .reshape = onReshape, .keyboard = onKey};
    return made;
  }

  // The window's run to its close, with `turns` told by the window system.
  std::vector<std::string> run(std::deque<WindowEvents> turns) {
    nullWindows[0].turns = std::move(turns);
    EXPECT_EQ(open(), 1) << windowFailureReason(w);
    runMainLoop(w);
    return heard;
  }

  WindowState w;
  bool idles = true;  // whether the program has an idle callback
  std::vector<WindowSystem> systems;
  std::vector<const WindowSystem*> pointers;
};

using Heard = std::vector<std::string>;

TEST_F(WindowPolicyTest, ReshapesBeforeTheFirstDisplay) {
  EXPECT_EQ(run({events({}), events({reshape(640, 480)}), events({})}),
            (Heard{"idle", "reshape 640x480", "idle", "display", "idle", "display"}));
}

TEST_F(WindowPolicyTest, ReshapesOnlyToANewSize) {
  idles = false;
  run({events({reshape(640, 480)}), events({reshape(640, 480)}), events({reshape(320, 200), reshape(320, 200)}),
       events({reshape(640, 480)})});
  EXPECT_EQ(heard, (Heard{"reshape 640x480", "reshape 320x200", "reshape 640x480"}));
}

// Any number of posts between two turns draw one frame; so does a part of
// the window to be drawn again, without any post.
TEST_F(WindowPolicyTest, DisplaysOnceForAnyNumberOfPostsAndWhenExposed) {
  postsPerIdle = 3;
  EXPECT_EQ(run({events({reshape(640, 480)}), events({})}),
            (Heard{"reshape 640x480", "idle", "display", "idle", "display"}));
  EXPECT_EQ(nullWindows[0].swaps.size(), 2u);
}

TEST_F(WindowPolicyTest, DisplaysAPartToBeDrawnAgainWithoutAnIdleCallback) {
  idles = false;
  run({events({reshape(640, 480)}), events({of(WindowEvent::Kind::expose)}), events({}),
       events({of(WindowEvent::Kind::expose), of(WindowEvent::Kind::expose)})});
  EXPECT_EQ(heard, (Heard{"reshape 640x480", "display", "display"}));
  // Nothing to draw: the loop waits for the window system between frames.
  EXPECT_EQ(nullWindows[0].waits, (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(WindowPolicyTest, GivesKeysWithWhereThePointerWas) {
  idles = false;
  run({events({reshape(640, 480), keyEvent('1', 3, 4), keyEvent(' ')})});
  EXPECT_EQ(heard, (Heard{"reshape 640x480", "key 49 at 3,4", "key 32 at 0,0"}));
}

// Hidden, covered or off the screen, a window draws nothing, not even a
// part to be drawn again, and the loop waits; seen again, it goes on.
TEST_F(WindowPolicyTest, AWindowNobodyCanSeeRestsUntilSeenAgain) {
  const struct {
    const char* name;
    WindowEvent concealed;
  } ways[] = {{"hidden", seen(true, false, false)},
              {"covered", seen(false, true, false)},
              {"off screen", seen(false, false, true)}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    SetUp();
    run({events({reshape(640, 480)}), events({way.concealed}), events({}), events({of(WindowEvent::Kind::expose)}),
         events({seen(false, false, false)})});
    EXPECT_EQ(heard, (Heard{"reshape 640x480", "idle", "display", "idle", "display"}));
    EXPECT_EQ(nullWindows[0].waits, (std::vector<bool>{false, false, true, true, true, false}));
    TearDown();
  }
}

TEST_F(WindowPolicyTest, AWindowTooLargeToDrawRestsAndSaysSoOnce) {
  testing::internal::CaptureStderr();
  run({events({reshape(640, 480)}), events({reshape(20000, 20000)}), events({}), events({reshape(20000, 20001)}),
       events({reshape(640, 480)})});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), tooLargeLine(20000, 20000));
  EXPECT_EQ(heard, (Heard{"reshape 640x480", "idle", "display", "reshape 20000x20000", "reshape 20000x20001",
                          "reshape 640x480", "idle", "display"}));
}

TEST_F(WindowPolicyTest, TellsTheLargestSizeAsTheWindowIsMade) {
  ASSERT_EQ(open(), 1);
  EXPECT_EQ(nullWindows[0].largestWidth, largestSquareWindow);
  EXPECT_EQ(nullWindows[0].largestHeight, largestSquareWindow);
}

// A window system that holds its frames back (a compositor's frame
// callback not come yet) draws nothing meanwhile, and the loop waits.
TEST_F(WindowPolicyTest, DrawsNothingWhileTheWindowSystemHoldsTheLastFrameBack) {
  nullWindows[0].ready = false;
  run({events({reshape(640, 480)}), events({of(WindowEvent::Kind::expose)})});
  EXPECT_EQ(heard, (Heard{"reshape 640x480"}));
  EXPECT_EQ(nullWindows[0].waits, (std::vector<bool>{true, true, true}));
}

// Each frame is held to its tick: however fast the frames come, and after
// one that was late, no two are shown less than a tick (less the margin)
// apart. A lower bound only: sleeping never ends early.
TEST_F(WindowPolicyTest, ShowsNoTwoFramesWithinATick) {
  slowFrame = 2;
  run({events({reshape(640, 480)}), events({}), events({}), events({}), events({}), events({})});
  const std::vector<std::int64_t>& swaps = nullWindows[0].swaps;
  ASSERT_EQ(swaps.size(), 6u);
  for (std::size_t i = 1; i < swaps.size(); ++i)
    EXPECT_GE(swaps[i] - swaps[i - 1], tickNanoseconds - onTimeMargin) << "between frames " << i - 1 << " and " << i;
}

TEST_F(WindowPolicyTest, F11TurnsOverTheWindowSystemsOwnFullScreenState) {
  idles = false;
  nullWindows[0].fullScreen = true;  // made so by the window manager's own key
  run({events({reshape(640, 480)}), events({of(WindowEvent::Kind::fullScreen)})});
  EXPECT_FALSE(nullWindows[0].fullScreen);
  EXPECT_EQ(nullWindows[0].toggles, 1);
  EXPECT_EQ(heard, (Heard{"reshape 640x480"}));
}

// A close ends the loop at once, lets go of the window, and glutMainLoop
// returns.
TEST_F(WindowPolicyTest, AClosedWindowEndsTheLoopAndIsLetGo) {
  run({events({reshape(640, 480)}), events({of(WindowEvent::Kind::close), keyEvent('1')})});
  EXPECT_EQ(heard, (Heard{"reshape 640x480", "idle", "display"}));
  EXPECT_FALSE(w.hasWindow);
  EXPECT_EQ(nullWindows[0].statesMade, 1);
  EXPECT_EQ(nullWindows[0].statesDestroyed, 1);
}

// ESC's exit leaves the loop at once, from the callback, after the window
// system's dispatch has returned: the exit hooks let go of the window
// there, and no later event is carried out.
void letGoAtExit() {
  letGoOfTheWindow(*window);
  const bool later = std::find(heard.begin(), heard.end(), "key 49 at 0,0") != heard.end();
  const bool inside = nullWindows[0].destroyedWhileDispatching ||
                      std::any_of(heard.begin(), heard.end(), [](auto& h) { return h.starts_with("inside"); });
  _exit(inside ? 3 : later ? 4 : nullWindows[0].statesDestroyed == 1 ? 0 : 5);
}

TEST_F(WindowPolicyTest, EscapeEndsTheProgramFromItsCallbackAfterTheDispatch) {
  EXPECT_EXIT(
      {
        std::atexit(letGoAtExit);
        run({events({reshape(640, 480)}), events({keyEvent(27), keyEvent('1')})});
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(WindowPolicyTest, ALostWindowEndsWithStatusOneAndItsLine) {
  EXPECT_EXIT(run({events({reshape(640, 480)}), events({lostEvent("plenara: the window is gone\n"), keyEvent('1')})}),
              testing::ExitedWithCode(1), "^plenara: the window is gone\n$");
}

// Every kind of failure, met as the window system connects or as it makes
// the window, is the window's: "KIND: DETAILS", and the system's state is
// let go.
TEST_F(WindowPolicyTest, AFailureOfEachKindIsTheWindowsWithItsText) {
  const struct {
    WindowFailureKind kind;
    const char* text;
  } kinds[] = {{WindowFailureKind::noDisplay, "no display"},      {WindowFailureKind::refused, "connection refused"},
               {WindowFailureKind::noOpenGl, "no OpenGL"},        {WindowFailureKind::noVisual, "no visual"},
               {WindowFailureKind::noContext, "no context"},      {WindowFailureKind::outOfResources, "out of resources"},
               {WindowFailureKind::notInitialised, "not initialised"}};
  for (const auto& kind : kinds)
    for (const bool asItConnects : {true, false}) {
      SCOPED_TRACE(std::string(kind.text) + (asItConnects ? ", connecting" : ", making the window"));
      SetUp();
      (asItConnects ? nullWindows[0].connectFailure : nullWindows[0].windowFailure) =
          windowFailure(kind.kind, "what it found");
      EXPECT_EQ(open(), 0);
      ASSERT_NE(windowFailureReason(w), nullptr);
      EXPECT_EQ(std::string(windowFailureReason(w)), std::string(kind.text) + ": what it found");
      EXPECT_EQ(nullWindows[0].statesDestroyed, nullWindows[0].statesMade);
      TearDown();
    }
}

// Of two window systems, the first that answers; where neither is there,
// what each looked for; any other failure is the answer.
TEST_F(WindowPolicyTest, TriesEachWindowSystemUntilOneAnswers) {
  const auto missing = [](const char* what) { return windowFailure(WindowFailureKind::noDisplay, what); };
  const struct {
    const char* name;
    MaybeWindowFailure first, second;
    const char* chosen;  // PLENARA_WINDOW_SYSTEM
    const char* reason;  // null: the window is made
    int madeOn;
  } cases[] = {
      {"the first answers", {}, {}, nullptr, nullptr, 0},
      {"the second answers", missing("nothing here"), {}, nullptr, nullptr, 1},
      {"neither is there", missing("nothing here"), missing("nothing there"), nullptr,
       "no display: null0: nothing here; null1: nothing there", -1},
      {"the first refuses", windowFailure(WindowFailureKind::refused, "no slot"), {}, nullptr,
       "connection refused: no slot", -1},
      {"the second chosen", {}, {}, "null1", nullptr, 1},
      {"a chosen one that fails", {}, missing("nothing there"), "null1", "no display: nothing there", -1},
      {"none of them chosen", {}, {}, "x12",
       "no display: PLENARA_WINDOW_SYSTEM is 'x12', which is none of this library's: null0, null1", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.chosen != nullptr) setVariable("PLENARA_WINDOW_SYSTEM", c.chosen);
    nullWindows[0].connectFailure = c.first;
    nullWindows[1].connectFailure = c.second;
    const int made = open({nullWindowSystem(0), nullWindowSystem(1)});
    EXPECT_EQ(made, c.reason == nullptr ? 1 : 0);
    EXPECT_STREQ(windowFailureReason(w), c.reason);
    if (c.madeOn >= 0) {
      EXPECT_EQ(w.system->name, std::string(c.madeOn == 0 ? "null0" : "null1"));
    }
    for (const NullWindow& system : nullWindows)
      EXPECT_EQ(system.statesMade - system.statesDestroyed, &system - nullWindows == c.madeOn ? 1 : 0);
    TearDown();
  }
}

TEST_F(WindowPolicyTest, AWindowBeforeGlutInitOrASecondOneIsNotInitialised) {
  EXPECT_EQ(createWindow(w, "title", {}), 0);
  EXPECT_STREQ(windowFailureReason(w), "not initialised: glutInit was not called first");
  SetUp();
  WindowState second;
  window = &second;
  startWindowing(second, nullptr, nullptr);
  const WindowSystem system = nullWindowSystem(0);
  const WindowSystem* const only[] = {&system};
  ASSERT_EQ(createWindow(second, "title", only), 1);
  EXPECT_EQ(createWindow(second, "title", only), 0);
  EXPECT_STREQ(windowFailureReason(second), "not initialised: the program has its window already");
  letGoOfTheWindow(second);
}

// Where the window system's own callbacks take the turns (a browser's
// animation frames), a callback draws only when the 60 Hz clock has ticked
// since the last: at 120 Hz, every second one; the loop never waits.
TEST_F(WindowPolicyTest, TurnsTakenByTheSystemsCallbacksDrawAtTheirPace) {
  for (int i = 0; i < 12; ++i) nullWindows[0].callbackTimes.push_back(1'000'000'000 + i * 1'000'000'000LL / 120);
  nullWindows[0].turns = std::deque<WindowEvents>(12, events({}));
  nullWindows[0].turns.front() = events({reshape(640, 480)});
  ASSERT_EQ(open({nullWindowSystem(0, FramePacing::atCallbacks)}), 1);
  runMainLoop(w);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "display"), 6);
  EXPECT_EQ(nullWindows[0].waits, std::vector<bool>(13, false));
  EXPECT_EQ(nullWindows[0].statesDestroyed, 1);
}

// A turn taken by a callback of the window system never waits in it, also
// when there is nothing to draw (a browser that took the GL away).
TEST_F(WindowPolicyTest, TurnsTakenByTheSystemsCallbacksNeverWait) {
  nullWindows[0].ready = false;
  nullWindows[0].callbackTimes = {1'000'000'000, 1'016'666'667};
  nullWindows[0].turns = {events({reshape(640, 480)}), events({of(WindowEvent::Kind::expose)})};
  ASSERT_EQ(open({nullWindowSystem(0, FramePacing::atCallbacks)}), 1);
  runMainLoop(w);
  EXPECT_EQ(heard, (Heard{"reshape 640x480"}));
  EXPECT_EQ(nullWindows[0].waits, std::vector<bool>(3, false));
}

}  // namespace
