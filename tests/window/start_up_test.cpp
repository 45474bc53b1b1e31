// Starts of the real program on X servers as users start it: as the
// server's first and only client, on servers that reset when their last
// client leaves (plain Xvfb, xvfb-run), where a window manager has exited,
// and under a limit of its address space.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/x_relay.h"
#include "harness/x_session.h"
#include "plenara_identity.h"
#include "tests/usage_text.h"

namespace {

constexpr int starts = 200;

// The program holds its frames to the pace once it shows them: the first
// sleep in its log says the window is up and drawing, without a client of
// the test's own on the server, which would keep it from resetting.
bool showsFrames(const std::string& log, const std::function<bool()>& ended) {
  return waitUntil([&] { return !readFile(log).empty() || ended(); }, 120.0) && !readFile(log).empty();
}

std::vector<std::string> sleepLogged(const std::string& log) {
  return {"LD_PRELOAD=" PACE_LOG_PRELOAD, "SLEEP_LOG=" + log};
}

// A server with no client but the program, started again and again as soon
// as the last one has gone: each start opens the window. The program has
// one connection, which no other of its own closes before.
TEST(ResettingServer, OpensTheWindowOnEveryStartAsTheServersOnlyClient) {
  const VirtualDisplay display;
  ASSERT_TRUE(display.running());
  const std::string folder = makeTemporaryFolder("resetting");
  std::vector<std::string> failures;
  for (int start = 0; start < starts; ++start) {
    const std::string log = folder + "/sleeps-" + std::to_string(start);
    RunningProgram program(std::vector<std::string>{PLENARA_BINARY}, display, sleepLogged(log));
    if (!showsFrames(log, [&] { return program.hasExited(); })) {
      program.waitForExit(10.0);
      failures.push_back("start " + std::to_string(start) + ": " + program.standardError());
      continue;
    }
    program.signal(SIGTERM);
    EXPECT_TRUE(program.waitForExit(10.0));
    EXPECT_EQ(program.standardError(), "") << "start " << start;
  }
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << starts << " starts opened no window; the first: "
                                << failures.front();
}

// A start that meets the server just as another program's end resets it:
// the server hangs up on the connection whose setup it has not answered,
// and takes connections again once it has reset. The program connects
// again and opens its window; a relay plays the hang-up, so that it comes
// on every run.
TEST(ResettingServer, AHangUpAtConnectingIsMetByConnectingAgain) {
  const VirtualDisplay display;
  ASSERT_TRUE(display.running());
  XClient client(display);
  XRelay relay(display.name(), -1, 1);
  ASSERT_TRUE(relay.running());
  RunningProgram program({PLENARA_BINARY}, relay.name());
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  ASSERT_NE(window, 0u) << program.standardError();
  client.pressKey(window, XK_Escape);
  ASSERT_TRUE(program.waitForExit(10.0));
  EXPECT_EQ(program.exitStatus(), 0);
  EXPECT_EQ(program.standardError(), "");
  EXPECT_EQ(relay.connectionStarts().size(), 2u) << "the hung-up one and the program's";
}

// The same through xvfb-run, which starts a server of its own for the one
// program and ends it after.
TEST(ResettingServer, OpensTheWindowOnEveryStartThroughXvfbRun) {
  const std::string folder = makeTemporaryFolder("xvfbrun");
  std::vector<std::string> failures;
  for (int start = 0; start < starts; ++start) {
    const std::string log = folder + "/sleeps-" + std::to_string(start);
    const std::string pidFile = folder + "/pid-" + std::to_string(start);
    const std::string out = folder + "/out-" + std::to_string(start);
    ChildSetup setup;
    // The shell between says which process the program is, and keeps what
    // the program writes apart from what xvfb-run and the shell say.
    setup.command = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp", "/bin/sh", "-c",
                     "\"$@\" > \"$OUT\" 2>&1 & echo $! > \"$PID_FILE\"; wait $!", "sh", "env"};
    for (const std::string& setting : sleepLogged(log)) setup.command.push_back(setting);
    setup.command.push_back(PLENARA_BINARY);
    setup.environment = childEnvironment({"PID_FILE=" + pidFile, "OUT=" + out});
    setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "/dev/null", O_WRONLY}, {2, "/dev/null", O_WRONLY}};
    std::string why;
    const pid_t run = startChild(setup, &why);
    ASSERT_GT(run, 0) << why;
    bool ended = false;
    const bool shown = showsFrames(log, [&] {
      int status;
      return ended = ended || waitpid(run, &status, WNOHANG) == run;
    });
    const pid_t program = std::atoi(readFile(pidFile).c_str());
    if (shown && program > 0) kill(program, SIGTERM);
    if (!ended) waitForChild(run);
    if (!shown) failures.push_back("start " + std::to_string(start) + ": " + readFile(out));
    else EXPECT_EQ(readFile(out), usageText) << "start " << start;
  }
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << starts << " starts opened no window; the first: "
                                << failures.front();
}

// A window manager that ends leaves its claim on the root window, naming a
// check window that is gone; the demo starts there as anywhere. The claim
// is read, never written: it stays as it is, a stale one too.
TEST(WindowManagerCheck, TheDemoStartsAfterAWindowManagerHasExitedAndBesideOneThatRuns) {
  for (const bool exited : {true, false}) {
    SCOPED_TRACE(exited ? "the window manager has exited" : "the window manager runs");
    const VirtualDisplay display;
    ASSERT_TRUE(display.running());
    XClient client(display);
    const unsigned long check = client.claimAWindowManagerRuns();
    if (exited) client.destroyWindow(check);
    RunningProgram program(PLENARA_BINARY, display);
    const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
    ASSERT_NE(window, 0u) << program.standardError();
    EXPECT_EQ(client.numbers(client.rootWindow(), "_NET_SUPPORTING_WM_CHECK"),
              std::vector<long>{static_cast<long>(check)});
    client.pressKey(window, XK_Escape);
    ASSERT_TRUE(program.waitForExit(10.0));
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(program.standardError(), "");
  }
}

// Address-space limits under which Mesa's software renderer, left to
// itself, faulted as it made the context or stopped drawing after its 65th
// frame. The program fits the GL to each: the window opens and animates on,
// and ESC ends it.
TEST(AddressSpaceLimit, TheWindowOpensAndDrawsOnUnderEachLimitThatFits) {
  for (const char* limit : {"300000000", "400000000", "1000000000", "2000000000"}) {
    SCOPED_TRACE(std::string("prlimit --as=") + limit);
    const VirtualDisplay display;
    ASSERT_TRUE(display.running());
    RunningProgram program({"/usr/bin/prlimit", std::string("--as=") + limit, PLENARA_BINARY}, display);
    XClient client(display);
    const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
    ASSERT_NE(window, 0u) << program.standardError();
    EXPECT_TRUE(client.waitForFrames(window, 100, 120.0)) << "the frames stopped";
    client.pressKey(window, XK_Escape);
    ASSERT_TRUE(program.waitForExit(10.0)) << "still running after ESC";
    EXPECT_EQ(program.exitSignal(), 0);
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(program.standardError(), "");
  }
}

}  // namespace
