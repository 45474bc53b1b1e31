// The real program started with standard streams closed, and losing its X
// server: it opens its window as usual, or ends with status 1, but never
// hangs.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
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

}  // namespace
