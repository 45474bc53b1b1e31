// The real program started with standard streams closed, and losing its X
// server: it opens its window as usual, or ends with status 1, but never
// hangs.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "harness/files.h"
#include "harness/x_session.h"
#include "plenara_identity.h"

namespace {

class ClosedStreamsTest : public testing::TestWithParam<std::vector<int>> {};

// With descriptors 0, 1 or 2 closed the X connection would take one of them
// and Mesa's debug output would go into the X stream; the program opens them
// on /dev/null first and runs as usual.
TEST_P(ClosedStreamsTest, OpensTheWindowAndEndsOnEscape) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  RunningProgram program({PLENARA_BINARY}, display, {"LIBGL_DEBUG=verbose"}, GetParam());
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  ASSERT_NE(window, 0u) << "no window";
  EXPECT_TRUE(waitUntil([&] { return litPixels(client.capture(window)) > 200; }, 30.0));
  client.pressKey(window, XK_Escape);
  ASSERT_TRUE(program.waitForExit(10.0)) << "still running after ESC";
  EXPECT_EQ(program.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Subsets, ClosedStreamsTest,
                         testing::Values(std::vector<int>{}, std::vector<int>{0}, std::vector<int>{1},
                                         std::vector<int>{2}, std::vector<int>{0, 1},
                                         std::vector<int>{0, 2}, std::vector<int>{1, 2},
                                         std::vector<int>{0, 1, 2}),
                         [](const testing::TestParamInfo<std::vector<int>>& test) {
                           std::string name = "closed";
                           for (int fd : test.param) name += std::to_string(fd);
                           return test.param.empty() ? std::string("noneClosed") : name;
                         });

// The X server going away ends the program with status 1 and one line that
// names it: no signal, no hang, and no second message from an exit that
// touched the dead connection.
TEST(DeadDisplay, EndsTheProgramWithStatusOneAndOneLine) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  RunningProgram program(PLENARA_BINARY, display);
  {
    XClient client(display);
    ASSERT_NE(client.waitForWindow(plenaraTitle, 60.0), 0u);
  }
  display.stop();
  ASSERT_TRUE(program.waitForExit(10.0)) << "still running without its X server";
  EXPECT_EQ(program.exitSignal(), 0);
  EXPECT_EQ(program.exitStatus(), 1);
  EXPECT_EQ(program.standardError(), "plenara: the X server closed the connection (" + display.name() + ")\n");
}

// Another program destroying the window ends the program with status 1 and
// one line that says so, not the X library's report of the failed request.
TEST(DestroyedWindow, EndsTheProgramWithStatusOneAndOneLine) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  RunningProgram program(PLENARA_BINARY, display);
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  ASSERT_NE(window, 0u);
  client.destroyWindow(window);
  ASSERT_TRUE(program.waitForExit(10.0)) << "still running without its window";
  EXPECT_EQ(program.exitSignal(), 0);
  EXPECT_EQ(program.exitStatus(), 1);
  EXPECT_EQ(program.standardError(), "plenara: the window was destroyed by another program\n");
}

// Xlib's own header would clash with GoogleTest's names; these two are all
// the test needs.
extern "C" {
_XDisplay* XOpenDisplay(const char* name);
int XCloseDisplay(_XDisplay* display);
}
using Display = _XDisplay;

// Connections to the display until it takes no more; the last is closed
// again when `leaveOneFree`.
std::vector<Display*> holdEveryClientSlot(const VirtualDisplay& display, bool leaveOneFree) {
  std::vector<Display*> held;
  while (held.size() < 1000) {
    Display* connection = XOpenDisplay(display.name().c_str());
    if (connection == nullptr) break;
    held.push_back(connection);
  }
  if (leaveOneFree && !held.empty()) {
    XCloseDisplay(held.back());
    held.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the server frees the slot
  }
  return held;
}

// With one client slot free on the server, the program opens its window:
// its own check of the display is closed before freeglut connects. With
// none, one line says so.
TEST(FullServer, OneFreeClientSlotIsEnoughAndNoneGivesOneLine) {
  DisplayOptions options;
  options.arguments = {"-maxclients", "64"};
  VirtualDisplay display(options);
  ASSERT_TRUE(display.running());
  XClient client(display);
  std::vector<Display*> held = holdEveryClientSlot(display, true);
  ASSERT_FALSE(held.empty());
  {
    RunningProgram program(PLENARA_BINARY, display);
    const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
    EXPECT_NE(window, 0u) << program.standardError();
    if (window != 0) client.pressKey(window, XK_Escape);
    ASSERT_TRUE(program.waitForExit(10.0));
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(program.standardError(), "");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Display* last = XOpenDisplay(display.name().c_str());
  if (last != nullptr) held.push_back(last);
  RunningProgram refused(PLENARA_BINARY, display);
  ASSERT_TRUE(refused.waitForExit(30.0));
  EXPECT_EQ(refused.exitStatus(), 1);
  const std::string line = refused.standardError();
  EXPECT_EQ(line.rfind("plenara: the window could not be opened: connection refused: ", 0), 0u) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  for (Display* connection : held) XCloseDisplay(connection);
}

}  // namespace
