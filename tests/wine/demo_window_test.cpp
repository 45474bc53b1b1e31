// The real Windows program under Wine, on a virtual X display with openbox,
// driven as the window tests drive the Linux program
// (tests/window/window_test.cpp): each solid by its key, told by the same
// recogniser, SPACE, RETURN, F11 and back, the rest while minimised,
// closing and ESC. Keys are typed with xdotool.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/solid_table.h"
#include "harness/files.h"
#include "harness/process_time.h"
#include "harness/program_layout.h"
#include "harness/statistics.h"
#include "harness/window_manager.h"
#include "harness/wine_programs.h"
#include "harness/x_session.h"
#include "plenara_identity.h"
#include "tests/usage_text.h"
#include "tests/window/picture_measures.h"

// Last: its macros (None, Bool) would meet GoogleTest's names.
#include <X11/Xlib.h>

namespace {

// The key of solid `solid` of the table: a character key's keysym is its
// code.
unsigned long keysymOf(int solid) { return static_cast<unsigned char>(solidTable[solid - 1].key); }

void pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
}

class WineDemoWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    window = client.waitForWindow(plenaraTitle, 60.0);
    ASSERT_NE(window, 0u) << "no window; stderr: " << program.standardError();
    ASSERT_TRUE(waitUntil([&] { return census(client.capture(window)).lit() > 200; }, 60.0)) << "no first frame";
  }

  void type(unsigned long keysym) { sendKeyWithXdotool(display.name(), window, XKeysymToString(keysym)); }

  // Presses a key and waits until the program has drawn with it.
  void press(unsigned long keysym) {
    type(keysym);
    ASSERT_TRUE(client.waitForFrames(window, 2, 60.0)) << "no frames after the key";
  }

  std::vector<Picture> pictures(int count, double apart = 0.15) {
    std::vector<Picture> taken;
    for (int i = 0; i < count; ++i) {
      taken.push_back(client.capture(window));
      pause(apart);
    }
    return taken;
  }

  std::vector<HueCensus> censuses(int count) {
    std::vector<HueCensus> result;
    for (const Picture& picture : pictures(count)) result.push_back(census(picture));
    return result;
  }

  double medianFlatness(int count) {
    std::vector<double> shares;
    for (const Picture& picture : pictures(count)) shares.push_back(zeroStepShareWhereColoursChange(picture));
    return median(shares);
  }

  // A Windows program ends through Wine's server, which takes a moment more
  // than a Linux program's exit.
  void endWithEscape() {
    type(XK_Escape);
    EXPECT_TRUE(program.waitForExit(5.0)) << "still running five seconds after ESC";
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(program.standardOutput(), withWindowsLineEnds(usageText));
    EXPECT_EQ(program.standardError(), "");
  }

  VirtualDisplay display;
  WindowManager manager{display};
  RunningProgram program{underWine(layOutProgram(makeWineFolder("demo"), PLENARA_BINARY, WINDOWS_LIBRARY)),
                         display.name(), wineEnvironment()};
  XClient client{display};
  unsigned long window = 0;
};

// Solid 1 is shown at start, so the keys are tried from solid 2 on, and 1
// last.
TEST_F(WineDemoWindowTest, EachSolidsKeyShowsItsOwnSolid) {
  for (int i = 1; i <= solidCount; ++i) {
    const int solid = i % solidCount + 1;
    SCOPED_TRACE(solidTable[solid - 1].name);
    press(keysymOf(solid));
    const std::vector<HueCensus> seen = censuses(16);
    std::string description;
    for (const HueCensus& picture : seen) description += picture.text() + "\n";
    EXPECT_EQ(recogniseSolid(seen), solid) << description;
  }
  endWithEscape();
}

TEST_F(WineDemoWindowTest, SpaceTurnsEveryFaceGreyAndBack) {
  press(XK_5);
  press(XK_space);
  for (const Picture& picture : pictures(6)) {
    EXPECT_GT(census(picture).lit(), 200);
    EXPECT_EQ(chromaticPixels(picture), 0);
  }
  press(XK_space);
  EXPECT_TRUE(waitUntil([&] { return chromaticPixels(client.capture(window)) > 500; }, 10.0));
  endWithEscape();
}

TEST_F(WineDemoWindowTest, ReturnSwitchesBetweenSmoothAndFlatShading) {
  press(XK_4);
  const double smooth = medianFlatness(9);
  press(XK_Return);
  const double flat = medianFlatness(9);
  press(XK_Return);
  const double smoothAgain = medianFlatness(9);
  EXPECT_LT(smooth, 0.15);
  EXPECT_GT(flat, 0.25);
  EXPECT_LT(smoothAgain, 0.15);
  endWithEscape();
}

// F11 fills the screen, drawn to its edges, and gives the window its place
// and size back. What it does follows what it finds: where the window
// manager took the full screen away meanwhile (its own key for it), the
// next F11 fills the screen again, and the one after gives the place back.
TEST_F(WineDemoWindowTest, F11FillsTheScreenAndGivesTheWindowBackItsPlace) {
  const WindowGeometry before = client.geometry(window);
  const auto hasPlace = [&](int x, int y, int width, int height) {
    return waitUntil(
        [&] {
          const WindowGeometry g = client.geometry(window);
          return g.x == x && g.y == y && g.width == width && g.height == height;
        },
        10.0);
  };
  const auto describe = [&] {
    const WindowGeometry g = client.geometry(window);
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at " + std::to_string(g.x) + ", " +
           std::to_string(g.y);
  };
  const auto expectFull = [&] {
    ASSERT_TRUE(hasPlace(0, 0, 1280, 1024)) << describe();
    EXPECT_TRUE(waitUntil([&] { return census(client.capture(window)).lit() > 200; }, 10.0));
  };
  press(XK_F11);
  expectFull();
  press(XK_F11);
  ASSERT_TRUE(hasPlace(before.x, before.y, 640, 480)) << describe();

  press(XK_F11);
  expectFull();
  client.askToToggleFullScreen(window);
  ASSERT_TRUE(hasPlace(before.x, before.y, 640, 480)) << "the window manager's key: " << describe();
  press(XK_F11);
  expectFull();
  press(XK_F11);
  ASSERT_TRUE(hasPlace(before.x, before.y, 640, 480)) << describe();
  endWithEscape();
}

// Minimised, it draws nothing and takes next to no processor time; shown
// again, it goes on.
TEST_F(WineDemoWindowTest, MinimisedItRestsAndGoesOnWhenShownAgain) {
  client.askToIconify(window);
  ASSERT_TRUE(waitUntil([&] { return !client.geometry(window).mapped; }, 10.0)) << "not minimised";
  pause(0.5);
  EXPECT_LT(shareOfACoreOver(program.pid(), 1.5), 0.1) << "more than a tenth of a core while minimised";
  client.map(window);
  ASSERT_TRUE(waitUntil([&] { return client.geometry(window).mapped; }, 10.0)) << "not shown again";
  EXPECT_TRUE(client.waitForFrames(window, 10, 30.0)) << "it does not go on";
  endWithEscape();
}

// Closed as the window manager closes it, the program ends with status 0.
TEST_F(WineDemoWindowTest, ClosingTheWindowEndsWithStatusZero) {
  client.requestClose(window);
  ASSERT_TRUE(program.waitForExit(10.0));
  EXPECT_EQ(program.exitStatus(), 0);
  EXPECT_EQ(program.standardOutput(), withWindowsLineEnds(usageText));
  EXPECT_EQ(program.standardError(), "");
  EXPECT_TRUE(waitUntil([&] { return !client.windowExists(window); }, 5.0));
}

}  // namespace
