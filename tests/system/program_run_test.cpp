// The real program, started as a user would, with the recording library or
// without a usable one: the start-up order, the exit paths and statuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/system/program_folder.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> startupCalls = {
    "loaded",
    "createGlContext",
    "glutInit(null, null)",
    "glutInitWindowSize(640, 480)",
    "glutInitWindowPosition(0, 0)",
    "glutInitDisplayMode(0x12)",
    "glutCreateWindow(\"Plenara - Shows morphing platonic polyhedra\")",
    "glClearDepth(1)",
    "glClearColor(0, 0, 0, 1)",
    "glColor3f(1, 1, 1)",
    "glClear(0x4100)",
    "glFlush()",
    "glutSwapBuffers()",
    "glLightfv(0x4000, 0x1200, {0, 0, 0, 1})",
    "glLightfv(0x4000, 0x1201, {1, 1, 1, 1})",
    "glLightfv(0x4000, 0x1203, {1, 1, 1, 0})",
    "glLightfv(0x4001, 0x1200, {0, 0, 0, 1})",
    "glLightfv(0x4001, 0x1201, {1, 1, 1, 1})",
    "glLightfv(0x4001, 0x1203, {-1, -1, 1, 0})",
    "glLightModelfv(0xB53, {0.5, 0.5, 0.5, 1})",
    "glLightModelfv(0xB52, {1})",
    "glEnable(0xB50)",
    "glEnable(0x4000)",
    "glEnable(0x4001)",
    "glEnable(0xB71)",
    "glEnable(0xBA1)",
    "glMaterialfv(0x408, 0x1601, {60})",
    "glMaterialfv(0x408, 0x1202, {0.699999988, 0.699999988, 0.699999988, 1})",
    "glHint(0xC54, 0x1101)",
    "glHint(0xC50, 0x1101)",
    "glHint(0xC53, 0x1101)",
    "glShadeModel(0x1D01)",
    "glutReshapeFunc(callback)",
    "glutKeyboardFunc(callback)",
    "glutIdleFunc(callback)",
    "glutDisplayFunc(callback)",
    "glutMainLoop()",
    "glViewport(0, 0, 640, 480)",
    "glMatrixMode(0x1701)",
    "glLoadIdentity()",
    "glFrustum(-1, 1, -1, 1, 5, 15)",
    "glMatrixMode(0x1700)",
};

class ProgramRunTest : public testing::Test {
 protected:
  ProgramFolder folder = ProgramFolder::with("run", RECORDING_MODULE);
  std::string log = folder.root + "/calls.log";
};

TEST_F(ProgramRunTest, StartsUpCallForCallAndEndsWhenTheLoopReturns) {
  const ProcessResult result = runRecorded(folder, "size=640x480 frames=0", log);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, usageText);
  EXPECT_EQ(result.err, "");

  std::vector<std::string> expected = startupCalls;
  expected.insert(expected.end(), {"destroyGlContext", "unloaded"});
  EXPECT_EQ(readLines(log), expected);
}

TEST_F(ProgramRunTest, EscapeInsideTheKeyCallbackClosesTheLibraryLastAndOnce) {
  const ProcessResult result = runRecorded(folder, "frames=10 key=4:27 geometry=off", log);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, usageText);
  EXPECT_EQ(result.err, "");

  const std::vector<std::string> lines = readLines(log);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "destroyGlContext"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "glutSwapBuffers()"), 1 + 4);
  EXPECT_EQ(lines[lines.size() - 3], "glutSwapBuffers()") << "nothing after the key";
  EXPECT_EQ(lines[lines.size() - 2], "destroyGlContext");
  EXPECT_EQ(lines.back(), "unloaded");
}

// Mended: a window that cannot be made is a failure, said on stderr.
TEST_F(ProgramRunTest, WindowFailureIsReportedWithStatusOne) {
  const ProcessResult result = runRecorded(folder, "window=fail", log);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, usageText);
  EXPECT_EQ(result.err,
            "plenara: the window could not be opened: no display: the script says the window fails\n");
  const std::vector<std::string> lines = readLines(log);
  EXPECT_EQ(lines.back(), "unloaded");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "destroyGlContext"), 1);
}

struct UnusableLibrary {
  const char* name;
  std::string module;  // a module to copy, or
  std::string bytes;   // bytes to write in its place, or neither for none
  std::string why;     // the end of the line, after the file's path; empty for no file
};

void PrintTo(const UnusableLibrary& library, std::ostream* out) { *out << library.name; }

class UnusableLibraryTest : public testing::TestWithParam<UnusableLibrary> {};

// Without a usable library the program ends before main with 20, and one
// line says where it looked and what was wrong; the exit hooks still run,
// so a library that was loaded and refused is unloaded.
TEST_P(UnusableLibraryTest, EndsWithStatusTwentyAndOneLine) {
  const UnusableLibrary& library = GetParam();
  const ProgramFolder folder = ProgramFolder::with(library.name, library.module);
  if (library.module.empty() && !library.bytes.empty()) folder.writeLibraryFile(library.bytes);
  const std::string log = folder.root + "/calls.log";
  ProcessOptions options;
  options.environment = {"TINYGL_RECORDING_LOG=" + log};
  const ProcessResult result = runProcess({folder.binary}, options);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 20);
  EXPECT_EQ(result.out, "");
  const std::string why = library.why.empty() ? "" : folder.libraryPath() + ": " + library.why;
  EXPECT_EQ(result.err, noUsableLibraryLine(folder.root + "/libs", why));
  const std::vector<std::string> lines = readLines(log);
  if (!lines.empty()) {
    EXPECT_EQ(lines, (std::vector<std::string>{"loaded", "unloaded"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, UnusableLibraryTest,
    testing::Values(
        UnusableLibrary{"missing", "", "", ""},
        UnusableLibrary{"version49", OLD_MODULE, "", "too old: version 49"},
        UnusableLibrary{"noEntryPoint", NO_ENTRY_MODULE, "", "has no entry point plenaraLibraryHeader"},
        UnusableLibrary{"holeInTheTable", NO_CONTEXT_ENTRY_MODULE, "",
                        "its table of operations has empty entries"},
        UnusableLibrary{"text", "", "this is not a library\n",
                        "not a complete shared object of this machine"},
        UnusableLibrary{"truncated", "", cutInsideLastLoadableSegment(readFile(RECORDING_MODULE)),
                        "not a complete shared object of this machine"},
        UnusableLibrary{"empty", "", std::string(1, '\0'), "not a complete shared object of this machine"}),
    [](const testing::TestParamInfo<UnusableLibrary>& test) { return std::string(test.param.name); });

// The real library's bytes, damaged as an interrupted copy or a bad disk
// leaves them, and test modules that look like libraries and are not.
std::string zeroedFrom(std::string bytes, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < bytes.size(); ++i) bytes[i] = '\0';
  return bytes;
}

std::string ofAnotherMachine(std::string bytes) {
  bytes[18] = static_cast<char>(183);  // e_machine: EM_AARCH64, little-endian
  bytes[19] = 0;
  return bytes;
}

struct DamagedLibrary {
  const char* name;
  std::function<std::string()> bytes;
  // How the line may end, after the file's path: what damaged code does
  // (fault, or end its process) depends on the build.
  std::vector<std::string> whys;
};

const std::vector<std::string> crashes = {"crashed while loading (", "ended its process while loading (status "};

void PrintTo(const DamagedLibrary& library, std::ostream* out) { *out << library.name; }

class DamagedLibraryTest : public testing::TestWithParam<DamagedLibrary> {};

// A file that passes the checks of its headers and then makes the loader
// fault, or a module whose code crashes, hangs or hands over what is not a
// library, ends the program with status 20 and one line: it was loaded
// first in a child process, which took the fault.
TEST_P(DamagedLibraryTest, EndsWithStatusTwentyAndOneLineNeverACrashOrAHang) {
  const DamagedLibrary& library = GetParam();
  const ProgramFolder folder = ProgramFolder::with(library.name, "");
  folder.writeLibraryFile(library.bytes());
  ProcessOptions options;
  options.timeLimitSeconds = 60;
  const ProcessResult result = runProcess({folder.binary}, options);
  EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
  EXPECT_EQ(result.status, 20);
  EXPECT_EQ(result.out, "");
  const auto endsSo = [&](const std::string& why) {
    const std::string line = noUsableLibraryLine(folder.root + "/libs", folder.libraryPath() + ": " + why);
    return result.err.compare(0, line.size() - 1, line, 0, line.size() - 1) == 0;
  };
  EXPECT_TRUE(std::any_of(library.whys.begin(), library.whys.end(), endsSo)) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, DamagedLibraryTest,
    testing::Values(
        DamagedLibrary{"tailZeroed",
                       [] {
                         const std::string good = readFile(SYSTEM_LIBRARY);
                         return zeroedFrom(good, 65536, good.size());
                       },
                       crashes},
        DamagedLibrary{"codeZeroed", [] { return zeroedFrom(readFile(SYSTEM_LIBRARY), 0x3000, 0x6000); },
                       crashes},
        DamagedLibrary{"otherMachine", [] { return ofAnotherMachine(readFile(SYSTEM_LIBRARY)); },
                       {"not a complete shared object of this machine"}},
        DamagedLibrary{"dataEntry", [] { return readFile(DATA_ENTRY_MODULE); },
                       {"its entry point plenaraLibraryHeader is not a function"}},
        DamagedLibrary{"garbageName", [] { return readFile(GARBAGE_NAME_MODULE); },
                       {"its header points outside the library"}},
        DamagedLibrary{"undefinedSymbol", [] { return readFile(UNDEFINED_SYMBOL_MODULE); },
                       {"cannot be loaded: undefined symbol: plenaraFunctionNobodyDefines"}},
        DamagedLibrary{"hangs", [] { return readFile(HANGING_MODULE); }, {"did not finish loading within 15 s"}}),
    [](const testing::TestParamInfo<DamagedLibrary>& test) { return std::string(test.param.name); });

// AddressSanitizer's runtime ends a process it was not loaded first into;
// in a build with the sanitizers it is there already, and is no library.
TEST(DamagedLibrary, TheSanitizersRuntimeInItsPlaceEndsWithStatusTwenty) {
  if (!fs::exists(ASAN_RUNTIME)) GTEST_SKIP() << "no AddressSanitizer runtime at " << ASAN_RUNTIME;
  const ProgramFolder folder = ProgramFolder::with("asanRuntime", "");
  folder.putLibrary(fs::canonical(ASAN_RUNTIME).string());
  const ProcessResult result = runProcess({folder.binary});
  EXPECT_EQ(result.status, 20);
  const std::string prefix = noUsableLibraryLine(folder.root + "/libs", folder.libraryPath() + ": ");
  EXPECT_EQ(result.err.substr(0, prefix.size() - 1), prefix.substr(0, prefix.size() - 1)) << result.err;
  const bool said = result.err.find("ended its process while loading (status ") != std::string::npos ||
                    result.err.find("has no entry point") != std::string::npos;
  EXPECT_TRUE(said) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string out;  // what standard output starts with
  std::string err;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

// The command line is answered before the library opens: a copy of the
// program without its libs/ still says what it is, and anything the demo
// does not take is refused in words that say why.
TEST_P(CommandLineTest, IsAnsweredWithoutTheLibrary) {
  const CommandLineCase& c = GetParam();
  const ProgramFolder folder = ProgramFolder::with(c.name, "");
  std::vector<std::string> command = {folder.binary};
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  const ProcessResult result = runProcess(command);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, c.status);
  if (c.out.empty()) {
    EXPECT_EQ(result.out, "");
  } else {
    EXPECT_EQ(result.out.substr(0, c.out.size()), c.out);
  }
  EXPECT_EQ(result.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        CommandLineCase{"help", {"--help"}, 0, usageText + "\nUsage: plenara [--help | --version]\n", ""},
        CommandLineCase{"shortHelp", {"-h"}, 0, usageText + "\nUsage: plenara", ""},
        CommandLineCase{"version", {"--version"}, 0, "plenara " PLENARA_VERSION "\n", ""},
        CommandLineCase{"unknownOption", {"--fast"}, 2, "", "plenara: unknown option '--fast' (try --help)\n"},
        CommandLineCase{"unknownAfterHelp", {"--help", "-x"}, 2, "", "plenara: unknown option '-x' (try --help)\n"},
        CommandLineCase{"argument", {"extra"}, 2, "",
                        "plenara: unexpected argument 'extra' (the demo takes none; try --help)\n"},
        CommandLineCase{"dash", {"-"}, 2, "",
                        "plenara: unexpected argument '-' (the demo takes none; try --help)\n"}),
    [](const testing::TestParamInfo<CommandLineCase>& test) { return std::string(test.param.name); });

// --help and --version that cannot be written are a failure, not a success.
TEST(CommandLine, AnAnswerThatCannotBeWrittenEndsWithStatusOne) {
  const ProgramFolder folder = ProgramFolder::with("full", "");
  const std::string err = folder.root + "/err";
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    ChildSetup setup;
    setup.command = {folder.binary, option};
    setup.environment = childEnvironment({});
    setup.descriptors = {{STDIN_FILENO, "/dev/null"},
                         {STDOUT_FILENO, "/dev/full", O_WRONLY},
                         {STDERR_FILENO, err, O_WRONLY | O_CREAT | O_TRUNC}};
    const pid_t child = startChild(setup);
    ASSERT_GT(child, 0);
    EXPECT_EQ(waitForChild(child), 1);
    EXPECT_EQ(readFile(err), "plenara: could not write to standard output: No space left on device\n");
  }
}

TEST(RuntimeHooks, RunInPriorityOrderAroundMain) {
  const ProcessResult result = runProcess({HOOK_ORDER_PROBE});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "start -5\nstart 40\nstart 68\nstart 70\nmain\nexit -1\nexit -30\nexit -69\n");
}

TEST(RuntimeHooks, RunOnceWhenMainCallsExit) {
  const ProcessResult result = runProcess({HOOK_ORDER_PROBE, "exit"});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out,
            "start -5\nstart 40\nstart 68\nstart 70\nmain\nexit -1\nexit -30\nexit -69\n");
}

TEST(RuntimeHooks, FailedStartSkipsTheRestAndMainButRunsExitHooks) {
  const ProcessResult result = runProcess({HOOK_ORDER_PROBE, "fail"});
  EXPECT_EQ(result.status, 20);
  EXPECT_EQ(result.out, "start -5\nstart 40\nexit -1\nexit -30\nexit -69\n");
}

}  // namespace

namespace {

// Thousands of frames over every solid and every key code, with a storm of
// window sizes, the empty and the extreme ones among them.
std::string longScript(int cycles) {
  std::string script = "geometry=off compiled=unlogged frames=" + std::to_string(cycles);
  for (int key = 0; key < 256; ++key)
    if (key != 27) script += " key=" + std::to_string(key * 11 % cycles) + ":" + std::to_string(key);
  for (int cycle = 0; cycle < cycles; cycle += 97)
    script += " key=" + std::to_string(cycle) + ":" + std::to_string('1' + cycle % 5);
  const char* sizes[] = {"0x0", "1x1", "8192x16", "16x8192", "0x480", "640x0", "640x480", "1x30000"};
  for (int cycle = 0; cycle < cycles; cycle += 7)
    script += " reshape=" + std::to_string(cycle) + ":" + sizes[cycle / 7 % 8];
  return script + " key=" + std::to_string(cycles) + ":27";
}

TEST(LongRun, EverySolidAndKeyAndWindowSizeForThousandsOfFrames) {
  const ProgramFolder folder = ProgramFolder::with("long", RECORDING_MODULE);
  const std::string log = folder.root + "/calls.log";
  const int cycles = 3000;
  const ProcessResult result = runRecorded(folder, longScript(cycles), log);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");

  const std::vector<std::string> lines = readLines(log);
  int swaps = 0;
  int nonFinite = 0;
  for (const std::string& line : lines) {
    swaps += line == "glutSwapBuffers()";
    nonFinite += line.find("nan") != std::string::npos || line.find("inf") != std::string::npos;
  }
  EXPECT_EQ(swaps, 1 + cycles);
  EXPECT_EQ(nonFinite, 0);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "destroyGlContext");
  EXPECT_EQ(lines.back(), "unloaded");
}

}  // namespace
