// The real program in a real X server: its window, its pictures, its keys
// and the ways it ends.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "app/solid_table.h"
#include "harness/files.h"
#include "harness/statistics.h"
#include "harness/x_session.h"
#include "platform/policy/stack_limit.h"
#include "plenara_identity.h"
#include "tests/usage_text.h"
#include "tests/window/demo_window_script.h"
#include "tests/window/picture_measures.h"

namespace {

class DemoWindowTest : public DemoWindowScript {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    ASSERT_TRUE(client.connected());
    window = client.waitForWindow(plenaraTitle, 60.0);
    ASSERT_NE(window, 0u) << "no window; stderr: " << program.standardError();
    ASSERT_TRUE(waitUntil([&] { return census(client.capture(window)).lit() > 200; }, 60.0)) << "no first frame";
  }

  XClient& windowClient() override { return client; }
  unsigned long shownWindow() const override { return window; }
  void type(unsigned long keysym) override { client.pressKey(window, keysym); }

  void endWithEscape() override {
    client.pressKey(window, XK_Escape);
    EXPECT_TRUE(program.waitForExit(1.0)) << "still running a second after ESC";
    EXPECT_EQ(program.exitStatus(), 0);
  }

  VirtualDisplay display;
  RunningProgram program{PLENARA_BINARY, display};
  XClient client{display};
  unsigned long window = 0;
};

TEST_F(DemoWindowTest, AnimatesALitSolidOnBlack) {
  Picture first;
  ASSERT_TRUE(waitUntil([&] {
    first = client.capture(window);
    return census(first).chromatic() > 200;
  }, 30.0)) << "no lit solid";
  for (int x : {0, 639})
    for (int y : {0, 479}) EXPECT_EQ(first.at(x, y), 0u) << "background at " << x << ", " << y;
  EXPECT_TRUE(waitUntil([&] { return differingPixels(first, client.capture(window)) > 100; }, 30.0))
      << "the picture does not change";

  endWithEscape();
  EXPECT_EQ(program.standardOutput(), usageText);
  EXPECT_EQ(program.standardError(), "");
}

TEST_F(DemoWindowTest, EachSolidsKeyShowsItsOwnSolid) { eachSolidsKeyShowsItsOwnSolid(); }
TEST_F(DemoWindowTest, SpaceTurnsEveryFaceGreyAndBack) { spaceTurnsEveryFaceGreyAndBack(); }
TEST_F(DemoWindowTest, ReturnSwitchesBetweenSmoothAndFlatShading) { returnSwitchesBetweenSmoothAndFlatShading(); }

TEST_F(DemoWindowTest, KeysWithoutAnEffectChangeNothingButTheAnimation) {
  const unsigned long afterTheLastSolid = keysymOf(solidCount) + 1;
  for (unsigned long key : std::vector<unsigned long>{XK_a, XK_0, afterTheLastSolid, XK_x, XK_Tab,
                                                     XK_BackSpace, XK_F1, XK_Left})
    press(key);
  const std::vector<HueCensus> seen = censuses(16);
  std::string description;
  for (const HueCensus& picture : seen) description += picture.text() + "\n";
  EXPECT_EQ(recogniseSolid(seen), 1) << description;
  EXPECT_LT(medianFlatness(9), 0.15) << "no longer smooth";
  EXPECT_GT(chromaticPixels(client.capture(window)) + chromaticPixels(client.capture(window)), 0);
  endWithEscape();
}

}  // namespace

namespace {

// memcheck over a short run of the real GL library: a few frames, then ESC.
// Only Mesa's and X's own allocations are suppressed (mesa_x11.supp).
TEST(RealLibraryUnderMemcheck, RunsAndEndsWithoutErrorsOrLeaks) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  RunningProgram program({"/usr/bin/valgrind", "--quiet", "--error-exitcode=1", "--leak-check=full",
                          "--errors-for-leak-kinds=definite,indirect,possible",
                          "--show-leak-kinds=definite,indirect,possible", "--num-callers=50",
                          "--keep-debuginfo=yes", "--suppressions=" MESA_SUPPRESSIONS, PLENARA_BINARY},
                         display);
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 300.0);
  ASSERT_NE(window, 0u) << program.standardError();
  EXPECT_TRUE(waitUntil([&] { return census(client.capture(window)).lit() > 200; }, 300.0));
  for (unsigned long key : {XK_2, XK_4, XK_space, XK_Return, XK_5}) {
    client.pressKey(window, key);
    EXPECT_TRUE(client.waitForFrames(window, 2, 300.0));
  }
  client.pressKey(window, XK_Escape);
  ASSERT_TRUE(program.waitForExit(300.0));
  EXPECT_EQ(program.exitStatus(), 0) << program.standardError();
  EXPECT_EQ(program.standardOutput(), usageText);
}

}  // namespace

namespace {

// With no more stack than the backend asks for, every solid in every mode
// draws: Mesa compiles a shader for each new state at its first frame.
TEST(TightStack, TheStackTheBackendAsksForIsEnoughForEverySolidAndMode) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  const std::string stack = "--stack=" + std::to_string(glStackNeedKiB * 1024);
  RunningProgram program({"/usr/bin/prlimit", stack, PLENARA_BINARY}, display);
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  ASSERT_NE(window, 0u) << program.standardError();
  std::vector<unsigned long> keys;
  for (unsigned long mode : {XK_space, XK_Return, XK_space}) {
    for (int solid = 1; solid <= solidCount; ++solid) keys.push_back(keysymOf(solid));
    keys.push_back(mode);
  }
  for (unsigned long key : keys) {
    client.pressKey(window, key);
    ASSERT_TRUE(client.waitForFrames(window, 2, 60.0)) << program.standardError();
  }
  EXPECT_GT(census(client.capture(window)).lit(), 200);
  client.pressKey(window, XK_Escape);
  ASSERT_TRUE(program.waitForExit(5.0));
  EXPECT_EQ(program.exitStatus(), 0);
  EXPECT_EQ(program.standardError(), "");
}

// Sizes down to nothing (where the server allows it) and up to 8192, and a
// storm of resizes with keys in between: the program goes on drawing.
TEST_F(DemoWindowTest, SurvivesExtremeSizesAndAStormOfResizes) {
  const int sizes[][2] = {{0, 0}, {1, 1}, {8192, 16}, {16, 8192}, {640, 480}};
  for (const auto& size : sizes) {
    client.resize(window, size[0], size[1]);
    pause(0.5);
    ASSERT_FALSE(program.hasExited()) << size[0] << " x " << size[1] << ": "
                                      << program.standardError();
  }
  std::vector<unsigned long> keys;
  for (int solid = 1; solid <= solidCount; ++solid) keys.push_back(keysymOf(solid));
  keys.insert(keys.end(), {XK_space, XK_Return, XK_a});
  for (std::size_t i = 0; i < 300; ++i) {
    client.resize(window, 1 + static_cast<int>(i * 37 % 900), 1 + static_cast<int>(i * 53 % 700));
    if (i % 10 == 0) client.pressKey(window, keys[i / 10 % keys.size()]);
  }
  client.resize(window, 640, 480);
  pause(1.0);
  ASSERT_FALSE(program.hasExited()) << program.standardError();
  Picture before = client.capture(window);
  EXPECT_TRUE(waitUntil([&] { return differingPixels(before, client.capture(window)) > 0; }, 30.0))
      << "no longer animating";
  endWithEscape();
  EXPECT_EQ(program.standardError(), "");
}

// Lit pixels outside the window's first 640 x 480: the frame fills a
// larger window.
int litPixelsBeyondTheFirstSize(const Picture& picture) {
  int lit = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if ((x >= 640 || y >= 480) && picture.at(x, y) != 0) ++lit;
  return lit;
}

// Who keeps F11's full screen: nobody (this Xvfb has no window manager),
// where the backend moves and sizes the window itself; a window manager
// that keeps the full-screen state (the test plays one); and that manager
// gone while the window fills the screen (its claim left on the root
// window, naming a window that is gone), where F11 gives the window its
// place back itself. Each time the program sees the reshape and draws to
// the whole screen.
enum class FullScreenKeeper { nobody, windowManager, windowManagerGoneWhileFull };

class FullScreenTest : public DemoWindowTest, public testing::WithParamInterface<FullScreenKeeper> {};

TEST_P(FullScreenTest, F11FillsTheScreenAndGivesTheWindowBackItsPlace) {
  std::unique_ptr<XClient> manager;
  if (GetParam() != FullScreenKeeper::nobody) {
    manager = std::make_unique<XClient>(display);
    manager->actAsAFullScreenWindowManager();
  }
  const auto hasSize = [&](int width, int height) {
    return waitUntil([&] {
      if (manager) manager->answerFullScreenRequests();
      const WindowGeometry g = client.geometry(window);
      return g.width == width && g.height == height;
    }, 10.0);
  };
  client.pressKey(window, XK_F11);
  ASSERT_TRUE(hasSize(1280, 1024)) << client.geometry(window).width << " x " << client.geometry(window).height;
  EXPECT_EQ(client.geometry(window).x, 0);
  EXPECT_EQ(client.geometry(window).y, 0);
  EXPECT_TRUE(waitUntil([&] { return litPixelsBeyondTheFirstSize(client.capture(window)) > 1000; }, 10.0))
      << "the frame does not fill the screen";
  if (GetParam() == FullScreenKeeper::windowManagerGoneWhileFull) manager.reset();
  client.pressKey(window, XK_F11);
  ASSERT_TRUE(hasSize(640, 480));
  EXPECT_EQ(client.geometry(window).x, 0);
  EXPECT_EQ(client.geometry(window).y, 0);
  endWithEscape();
  EXPECT_EQ(program.standardOutput().substr(0, usageText.size()), usageText);
  EXPECT_EQ(program.standardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Keepers, FullScreenTest,
                         testing::Values(FullScreenKeeper::nobody, FullScreenKeeper::windowManager,
                                         FullScreenKeeper::windowManagerGoneWhileFull),
                         [](const testing::TestParamInfo<FullScreenKeeper>& test) {
                           return std::string(test.param == FullScreenKeeper::nobody          ? "nobody"
                                              : test.param == FullScreenKeeper::windowManager ? "windowManager"
                                                                                              : "windowManagerGoneWhileFull");
                         });

// A window whose framebuffer would take over 4 GiB (Mesa's software
// renderer crashes on one near 32767 x 32767) rests, says so once, and
// draws again when it is smaller; the window manager is told the largest
// square within that, 18918 x 18918.
TEST_F(DemoWindowTest, AWindowTooLargeToDrawRestsAndSaysSoOnce) {
  // The hints are set just after the window is made; the title may show first.
  std::vector<long> hints;
  EXPECT_TRUE(waitUntil([&] {
    hints = client.numbers(window, "WM_NORMAL_HINTS");
    return hints.size() >= 9 && (hints[0] & 32) != 0;
  }, 10.0)) << "no maximum size (PMaxSize) among the hints";
  ASSERT_GE(hints.size(), 9u);
  EXPECT_EQ(hints[7], 18918);
  EXPECT_EQ(hints[8], 18918);
  for (int i = 0; i < 2; ++i) {
    client.resize(window, 32767, 32767);
    if (i == 0) {
      EXPECT_TRUE(waitUntil([&] { return !program.standardError().empty() || program.hasExited(); }, 60.0));
    }
    ASSERT_FALSE(program.hasExited()) << program.standardError();
    client.resize(window, 640, 480);
    ASSERT_TRUE(client.waitForFrames(window, 2, 60.0)) << "it does not draw again when smaller";
  }
  const std::string line = program.standardError();
  EXPECT_EQ(line, "plenara: the window is 32767 x 32767, too large to draw (its framebuffer would take over 4 GiB); "
                  "it draws again when it is smaller\n");
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  const Picture before = client.capture(window);
  EXPECT_TRUE(waitUntil([&] { return differingPixels(before, client.capture(window)) > 0; }, 30.0))
      << "no longer animating";
  endWithEscape();
}

class SignalTest : public DemoWindowTest, public testing::WithParamInterface<int> {};

// Ctrl-C in the terminal and kill end the program at once, as on any Linux
// program, and the X server keeps no window of it.
TEST_P(SignalTest, EndsPromptlyAndLeavesNoWindow) {
  program.signal(GetParam());
  ASSERT_TRUE(program.waitForExit(2.0)) << "still running two seconds after the signal";
  EXPECT_EQ(program.exitSignal(), GetParam());
  EXPECT_TRUE(waitUntil([&] { return !client.windowExists(window); }, 5.0));
  EXPECT_EQ(program.standardOutput(), usageText);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& test) {
                           return std::string(test.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

}  // namespace

namespace {

// The GL calls that reach OpenGL are the program's own and no more: per
// frame one glClear and one glFlush, per reshape one glViewport, one
// glLoadIdentity and two glMatrixMode, once at start the clear colour and
// five enables. A window library that flushed before its swaps would add a
// glFlush a frame, and one with a reshape of its own a glViewport.
TEST(GlCalls, OnlyTheProgramsOwnCallsReachGl) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  const std::string censusPath = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/plenara-gl-census-" + std::to_string(getpid());
  RunningProgram program(PLENARA_BINARY, display,
                         {"LD_PRELOAD=" GL_CALL_CENSUS_LIBRARY, "GL_CALL_CENSUS=" + censusPath});
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(waitUntil([&] { return census(client.capture(window)).lit() > 200; }, 30.0));
  client.resize(window, 500, 400);
  EXPECT_TRUE(client.waitForFrames(window, 2, 60.0));
  client.pressKey(window, XK_Escape);
  ASSERT_TRUE(program.waitForExit(10.0));

  std::map<std::string, long> calls;
  std::ifstream file(censusPath);
  std::string function;
  long count = 0;
  while (file >> function >> count) calls[function] = count;
  ASSERT_GT(calls["glClear"], 2) << "the census saw no frame";
  EXPECT_EQ(calls["glFlush"], calls["glClear"]);
  EXPECT_GE(calls["glLoadIdentity"], 2);
  EXPECT_EQ(calls["glViewport"], calls["glLoadIdentity"]);
  EXPECT_EQ(calls["glMatrixMode"], 2 * calls["glLoadIdentity"]);
  EXPECT_EQ(calls["glClearColor"], 1);
  EXPECT_EQ(calls["glEnable"], 5);
  for (const char* unused : {"glFinish", "glDrawBuffer", "glReadBuffer", "glDisable"})
    EXPECT_EQ(calls[unused], 0) << unused;
  std::remove(censusPath.c_str());
}

}  // namespace
