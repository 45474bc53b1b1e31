// The real program started with standard streams closed, and losing its X
// server at any point, by a relay that cuts its connections or the server
// killed: it opens its window as usual, or ends with status 1 and one line,
// but never hangs.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "harness/files.h"
#include "harness/x_relay.h"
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

// The window lost under the running program: the X server going away, the
// server closing the program's connection at another client's asking (as
// xkill does), or another program destroying the window. Each ends the
// program with status 1 and one line that names it: no signal, no hang, no
// second message from an exit that touched the dead connection, and not
// the X library's report of the failed request.
enum class Loss { serverKilled, clientKilled, windowDestroyed };

TEST(LostWindow, EndsTheProgramWithStatusOneAndOneLine) {
  for (Loss loss : {Loss::serverKilled, Loss::clientKilled, Loss::windowDestroyed}) {
    SCOPED_TRACE(loss == Loss::serverKilled   ? "the server killed"
                 : loss == Loss::clientKilled ? "the client killed"
                                              : "the window destroyed");
    VirtualDisplay display;
    ASSERT_TRUE(display.running());
    RunningProgram program(PLENARA_BINARY, display);
    {
      XClient client(display);
      const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
      ASSERT_NE(window, 0u);
      if (loss == Loss::clientKilled) client.killClientOf(window);
      if (loss == Loss::windowDestroyed) client.destroyWindow(window);
    }
    if (loss == Loss::serverKilled) display.stop();
    ASSERT_TRUE(program.waitForExit(10.0)) << "still running without its window";
    EXPECT_EQ(program.exitSignal(), 0);
    EXPECT_EQ(program.exitStatus(), 1);
    EXPECT_EQ(program.standardError(),
              loss == Loss::windowDestroyed
                  ? std::string("plenara: the window was destroyed by another program\n")
                  : "plenara: the X server closed the connection (" + display.name() + ")\n");
  }
}

// The X library takes a name with a control character where it reads no
// host ("unix/\n:N" for ":N"); the line of the connection's loss shows it
// escaped, one line still.
TEST(LostWindow, NamesADisplayWithAControlCharacterEscaped) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  const std::string name = "unix/\n" + display.name();
  RunningProgram program({PLENARA_BINARY}, name);
  {
    XClient client(display);
    ASSERT_NE(client.waitForWindow(plenaraTitle, 60.0), 0u) << program.standardError();
  }
  display.stop();
  ASSERT_TRUE(program.waitForExit(10.0)) << "still running without its server";
  EXPECT_EQ(program.exitStatus(), 1);
  EXPECT_EQ(program.standardError(), "plenara: the X server closed the connection (unix/\\n" + display.name() + ")\n");
}

// The messages of a whole start-up through a relay that cuts nothing: up to
// the first frames on the screen, and where each connection began.
struct StartUpCount {
  long messages = 0;
  std::vector<long> connectionStarts;
};

StartUpCount countStartUp(const VirtualDisplay& display) {
  XRelay relay(display.name(), -1);
  StartUpCount count;
  if (!relay.running()) return count;
  RunningProgram program({PLENARA_BINARY}, relay.name());
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  if (window == 0 || !waitUntil([&] { return litPixels(client.capture(window)) > 200; }, 30.0)) return count;
  count.messages = relay.messages();
  count.connectionStarts = relay.connectionStarts();
  client.pressKey(window, XK_Escape);
  program.waitForExit(10.0);
  return count;
}

// A start cut short by the loss of the server: status 1 and one line of the
// program's own, never a signal.
void expectOneLineOfItsOwn(RunningProgram& program) {
  ASSERT_TRUE(program.waitForExit(30.0)) << "still running";
  EXPECT_EQ(program.exitSignal(), 0);
  EXPECT_EQ(program.exitStatus(), 1);
  const std::string err = program.standardError();
  EXPECT_EQ(err.rfind("plenara: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(err.empty() || err.back() != '\n') << err;
}

// Counts of messages from none to past the first frames, denser around
// the start of each connection.
std::vector<long> cutPoints(const StartUpCount& count) {
  std::vector<long> points = {0, 1, 2, 3};
  for (double n = 5; n < static_cast<double>(count.messages); n *= 1.6) points.push_back(static_cast<long>(n));
  for (long start : count.connectionStarts)
    for (long near = start - 1; near <= start + 2; ++near) points.push_back(near);
  points.push_back(count.messages);
  points.push_back(count.messages * 3);
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  std::erase_if(points, [](long n) { return n < 0; });
  return points;
}

// The connection dropped after N messages, for N across the whole
// start-up and into the first frames: at its setup, as the window is made
// or as it draws, the program ends with status 1 and one line of its own.
TEST(DroppedConnection, AtAnyPointOfStartUpEndsWithStatusOneAndOneLine) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  const StartUpCount count = countStartUp(display);
  ASSERT_GT(count.messages, 0) << "no frames through the relay";
  ASSERT_EQ(count.connectionStarts.size(), 1u) << "the program's one connection";
  for (long cut : cutPoints(count)) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(count.messages) + " messages");
    XRelay relay(display.name(), cut);
    ASSERT_TRUE(relay.running());
    RunningProgram program({PLENARA_BINARY}, relay.name());
    expectOneLineOfItsOwn(program);
  }
}

// The server killed at moments across the start, from before the program
// connects to its first frames: whatever the program was doing
// (connecting, starting EGL, making its window and context, drawing), it
// ends with status 1 and one line of its own, never by a signal.
TEST(KilledServer, AtAnyMomentOfTheStartEndsWithStatusOneAndOneLine) {
  const int delays[] = {0,   10,  20,  30,  40,  50,  60,  70,  80,  90,   100,  110,  120,
                        140, 160, 180, 200, 250, 300, 400, 500, 750, 1000, 1500, 2000};
  for (int round = 0; round < 2; ++round)
    for (const int milliseconds : delays) {
      SCOPED_TRACE("killed " + std::to_string(milliseconds) + " ms after the start");
      VirtualDisplay display;
      ASSERT_TRUE(display.running());
      RunningProgram program(PLENARA_BINARY, display);
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
      display.stop();
      expectOneLineOfItsOwn(program);
    }
}

// What the X library says as the program connects is kept back while the
// window is made, to be part of a refusal's line, and written out once the
// window is made: once.
TEST(CheckOfTheDisplay, PassesOnWhatTheXLibrarySaysAsItConnectsOnce) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  RunningProgram program(PLENARA_BINARY, display, {"LD_PRELOAD=" TALKATIVE_X_PRELOAD});
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  ASSERT_NE(window, 0u) << program.standardError();
  client.pressKey(window, XK_Escape);
  ASSERT_TRUE(program.waitForExit(10.0));
  EXPECT_EQ(program.exitStatus(), 0);
  EXPECT_EQ(program.standardError(), "Xlib: a word as it connects\n");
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

// With one client slot free on the server, the program opens its window on
// its one connection. With none, one line says so.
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
