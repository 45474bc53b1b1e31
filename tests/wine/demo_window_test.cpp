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
#include "tests/window/demo_window_script.h"
#include "tests/window/picture_measures.h"

// Last: its macros (None, Bool) would meet GoogleTest's names.
#include <X11/Xlib.h>

namespace {

class WineDemoWindowTest : public DemoWindowScript {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    window = client.waitForWindow(plenaraTitle, 60.0);
    ASSERT_NE(window, 0u) << "no window; stderr: " << program.standardError();
    ASSERT_TRUE(waitUntil([&] { return census(client.capture(window)).lit() > 200; }, 60.0)) << "no first frame";
  }

  XClient& windowClient() override { return client; }
  unsigned long shownWindow() const override { return window; }
  void type(unsigned long keysym) override { sendKeyWithXdotool(display.name(), window, XKeysymToString(keysym)); }

  // A Windows program ends through Wine's server, which takes a moment more
  // than a Linux program's exit.
  void endWithEscape() override {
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

TEST_F(WineDemoWindowTest, EachSolidsKeyShowsItsOwnSolid) { eachSolidsKeyShowsItsOwnSolid(); }
TEST_F(WineDemoWindowTest, SpaceTurnsEveryFaceGreyAndBack) { spaceTurnsEveryFaceGreyAndBack(); }
TEST_F(WineDemoWindowTest, ReturnSwitchesBetweenSmoothAndFlatShading) { returnSwitchesBetweenSmoothAndFlatShading(); }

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
