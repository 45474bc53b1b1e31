// The real program on Windows, started as a user's command starts it:
// its command line, the runtime's hooks in their order, a run on the
// recording library call for call, and the real library's window.
#include <gtest/gtest.h>

#include <algorithm>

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

// The shipped library loads (its checks pass on Windows' own loader), and
// where there is no desktop to make the window on (Wine without an X
// display) it says so in the contract's words: status 1 and one line. The
// window it makes on a desktop is the tests' of tests/wine/.
TEST(ShippedLibrary, LoadsAndSaysOnOneLineThatThereIsNoDesktop) {
  const WindowsProgramFolder folder(L"shipped", SHIPPED_LIBRARY);
  const ProgramRun run = runProgram(folder.program(), {}, {L"DISPLAY="});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 1u);
  EXPECT_EQ(run.out, withWindowsLineEnds(usageText));
  const std::string line = "plenara: the window could not be opened: no display: ";
  EXPECT_EQ(run.err.substr(0, line.size()), line);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - 2), "\r\n");
}

}  // namespace
