// The real program on Windows, started as a user's command starts it:
// its command line, the runtime's hooks in their order, a run on the
// recording library call for call, and the real library's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/windows_api.h"
#include "plenara_identity.h"
#include "tests/startup_calls.h"
#include "tests/usage_text.h"
#include "tests/windows/program_folder_windows.h"
#include "tests/windows/windows_process.h"

namespace {

struct CommandLineCase {
  const char* name;
  std::vector<std::wstring> arguments;
  unsigned long status;
  std::string out;  // what standard output starts with
  std::string err;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

// Answered before the library opens: a copy of the program without its
// libs\ still says what it is, and refuses what the demo does not take.
TEST_P(CommandLineTest, IsAnsweredWithoutTheLibrary) {
  const CommandLineCase& c = GetParam();
  const WindowsProgramFolder folder(wide(c.name));
  const ProgramRun run = runProgram(folder.program(), c.arguments);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, c.status);
  const std::string out = withWindowsLineEnds(c.out);
  EXPECT_EQ(run.out.substr(0, out.size()), out);
  if (c.out.empty()) {
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(run.err, withWindowsLineEnds(c.err));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        CommandLineCase{"help", {L"--help"}, 0, usageText + "\nUsage: plenara [--help | --version]\n", ""},
        CommandLineCase{"shortHelp", {L"-h"}, 0, usageText + "\nUsage: plenara", ""},
        CommandLineCase{"version", {L"--version"}, 0, "plenara " PLENARA_VERSION "\n", ""},
        CommandLineCase{"unknownOption", {L"--fast"}, 2, "", "plenara: unknown option '--fast' (try --help)\n"},
        CommandLineCase{"unknownAfterHelp", {L"--help", L"-x"}, 2, "", "plenara: unknown option '-x' (try --help)\n"},
        CommandLineCase{"argument", {L"extra"}, 2, "",
                        "plenara: unexpected argument 'extra' (the demo takes none; try --help)\n"}),
    [](const testing::TestParamInfo<CommandLineCase>& test) { return std::string(test.param.name); });

struct HookRun {
  const char* name;
  std::vector<std::wstring> arguments;
  unsigned long status;
  std::string out;
};

void PrintTo(const HookRun& c, std::ostream* out) { *out << c.name; }

class RuntimeHooksTest : public testing::TestWithParam<HookRun> {};

// The hooks of every linked object run in the order of their priorities,
// start-up before main and exit hooks once at the end, with the command
// line MinGW's runtime does not hand to constructors.
TEST_P(RuntimeHooksTest, RunInPriorityOrderAroundMain) {
  const HookRun& c = GetParam();
  const ProgramRun run = runProgram(buildFile(HOOK_ORDER_PROBE), c.arguments);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, withWindowsLineEnds(c.out));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RuntimeHooksTest,
    testing::Values(HookRun{"mainReturns", {}, 0,
                            "start -5\nstart 40\nstart 68\nstart 70\nmain\nexit -1\nexit -30\nexit -69\n"},
                    HookRun{"mainCallsExit", {L"exit"}, 3,
                            "start -5\nstart 40\nstart 68\nstart 70\nmain\nexit -1\nexit -30\nexit -69\n"},
                    HookRun{"aHookFails", {L"fail"}, 20, "start -5\nstart 40\nexit -1\nexit -30\nexit -69\n"}),
    [](const testing::TestParamInfo<HookRun>& test) { return std::string(test.param.name); });

class RecordedRunTest : public testing::Test {
 protected:
  WindowsProgramFolder folder{L"recorded", RECORDING_MODULE};
  std::wstring log = folder.root() + L"\\calls.log";

  ProgramRun runScript(const std::wstring& script) {
    return runProgram(folder.program(), {}, {L"TINYGL_RECORDING_SCRIPT=" + script, L"TINYGL_RECORDING_LOG=" + log});
  }
};

// The same calls as on Linux, one for one, from the library's loading to
// the first reshape.
TEST_F(RecordedRunTest, StartsUpCallForCallAndEndsWhenTheLoopReturns) {
  const ProgramRun run = runScript(L"size=640x480 frames=0");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.out, withWindowsLineEnds(usageText));
  EXPECT_EQ(run.err, "");
  std::vector<std::string> expected = startupCalls;
  expected.insert(expected.end(), {"destroyGlContext", "unloaded"});
  EXPECT_EQ(readLines(log), expected);
}

TEST_F(RecordedRunTest, EscapeInsideTheKeyCallbackClosesTheLibraryLastAndOnce) {
  const ProgramRun run = runScript(L"frames=10 key=4:27 geometry=off");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = readLines(log);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "destroyGlContext"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "glutSwapBuffers()"), 1 + 4);
  EXPECT_EQ(lines[lines.size() - 3], "glutSwapBuffers()") << "nothing after the key";
  EXPECT_EQ(lines[lines.size() - 2], "destroyGlContext");
  EXPECT_EQ(lines.back(), "unloaded");
}

// The shipped library loads (its checks pass on Windows' own loader) and
// opens the program's window, of its class and title, with a client area
// of 640 x 480 (at this desktop's DPI, 96); closed as Windows closes a
// window (WM_CLOSE), the program ends with status 0. What the window does
// is tested from the X side (tests/wine/).
TEST(ShippedLibrary, OpensTheWindowAndEndsWithStatusZeroWhenItIsClosed) {
  const WindowsProgramFolder folder(L"shipped", SHIPPED_LIBRARY);
  RECT client = {};
  std::thread closer([&] {
    for (int tries = 0; tries < 1200; ++tries) {
      const HWND window = FindWindowW(wide(plenaraWindowClass).c_str(), wide(plenaraTitle).c_str());
      if (window != nullptr && IsWindowVisible(window)) {
        GetClientRect(window, &client);
        PostMessageW(window, WM_CLOSE, 0, 0);
        return;
      }
      Sleep(50);
    }
  });
  const ProgramRun run = runProgram(folder.program());
  closer.join();
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 0u) << run.err;
  EXPECT_EQ(run.out, withWindowsLineEnds(usageText));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
}

}  // namespace
