// The real program, started as a user would, with the recording library or
// without a usable one: the start-up order, the exit paths and statuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/startup_calls.h"
#include "tests/system/program_folder.h"

namespace fs = std::filesystem;

namespace {

// googletest builds a new fixture for each test, so the folder is laid out anew before every run.
class ProgramRunTest : public testing::Test {
 protected:
  ProgramFolder folder = ProgramFolder::with("run", RECORDING_MODULE);
  // Declared after folder, because members are initialised in order of declaration and this one
  // reads folder.root.
  std::string log = folder.root + "/calls.log";
};

TEST_F(ProgramRunTest, StartsUpCallForCallAndEndsWhenTheLoopReturns) {
  // With frames=0 the loop delivers the first reshape, whose five calls from glViewport on close
  // startupCalls, and then returns without drawing a frame.
  const ProcessResult result = runRecorded(folder, "size=640x480 frames=0", log);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, usageText);
  EXPECT_EQ(result.err, "");

  // The whole log is compared, not just its start, so a stray call between the reshape and the
  // clean-up, or a second unload, fails the test as well.
  std::vector<std::string> expected = startupCalls;
  expected.insert(expected.end(), {"destroyGlContext", "unloaded"});
  EXPECT_EQ(readLines(log), expected);
}

TEST_F(ProgramRunTest, EscapeInsideTheKeyCallbackClosesTheLibraryLastAndOnce) {
  // Key 27 is Escape, sent at cycle 4 of the 10 allowed; the run must end there and not when the
  // frames run out.
  const ProcessResult result = runRecorded(folder, "frames=10 key=4:27 geometry=off", log);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, usageText);
  EXPECT_EQ(result.err, "");

  const std::vector<std::string> lines = readLines(log);
  // Stops the test on a short log, since size() - 3 is unsigned and would wrap round to a huge
  // index.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "destroyGlContext"), 1);
  // One swap belongs to start-up and four to the frames before the key. Had the key been ignored,
  // ten frames would make it 11.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "glutSwapBuffers()"), 1 + 4);
  EXPECT_EQ(lines[lines.size() - 3], "glutSwapBuffers()") << "nothing after the key";
  EXPECT_EQ(lines[lines.size() - 2], "destroyGlContext");
  EXPECT_EQ(lines.back(), "unloaded");
}

// Mended: a window that cannot be made is a failure, said on stderr.
TEST_F(ProgramRunTest, WindowFailureIsReportedWithStatusOne) {
  // The usage text is expected even here, so it has to be written before the window is tried.
  const ProcessResult result = runRecorded(folder, "window=fail", log);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, usageText);
  EXPECT_EQ(result.err,
            "plenara: the window could not be opened: no display: the script says the window fails\n");
  const std::vector<std::string> lines = readLines(log);
  EXPECT_EQ(lines.back(), "unloaded");
  // The failure path has to release the context too, and exactly once, before the module is
  // unloaded.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "destroyGlContext"), 1);
}

// One way to spoil the library. If both module and bytes are set, module wins, because the test
// writes bytes only when module is empty.
struct UnusableLibrary {
  const char* name;
  std::string module;  // a module to copy, or
  std::string bytes;   // bytes to write in its place, or neither for none
  std::string why;     // the end of the line, after the file's path; empty for no file
};

// googletest finds this overload by the type's namespace and prints just the name; otherwise a
// failure could dump the bytes of a whole module.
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
  // No script is given, since the program should never reach the window; the log path alone lets a
  // module that does get loaded leave its traces.
  options.environment = {"TINYGL_RECORDING_LOG=" + log};
  const ProcessResult result = runProcess({folder.binary}, options);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 20);
  EXPECT_EQ(result.out, "");
  // For version49 this gives the library's path followed by ": too old: version 49". An empty why
  // stays empty, which asks noUsableLibraryLine for its "nothing there" form.
  const std::string why = library.why.empty() ? "" : folder.libraryPath() + ": " + library.why;
  EXPECT_EQ(result.err, noUsableLibraryLine(folder.root + "/libs", why));
  const std::vector<std::string> lines = readLines(log);
  // A file that is no complete shared object never runs any code, so its log may be empty. A
  // module that did run may log only its loading and unloading: a context made in between would
  // show up here.
  if (!lines.empty()) {
    EXPECT_EQ(lines, (std::vector<std::string>{"loaded", "unloaded"}));
  }
}

// The row called empty holds a single zero byte, because a string of length zero would count as no
// file at all. Row names become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Libraries, UnusableLibraryTest,
    testing::Values(
        UnusableLibrary{"missing", "", "", ""},
        UnusableLibrary{"version49", OLD_MODULE, "", "too old: version 49"},
        UnusableLibrary{"noEntryPoint", NO_ENTRY_MODULE, "", "has no entry point plenaraLibraryHeader"},
        UnusableLibrary{"holeInTheTable", NO_CONTEXT_ENTRY_MODULE, "",
                        "its table of operations has empty entries"},
        UnusableLibrary{"oneOperationMissing", NO_OPERATION_MODULE, "",
                        "its table of operations has empty entries"},
        UnusableLibrary{"text", "", "this is not a library\n",
                        "not a complete shared object of this machine"},
        UnusableLibrary{"truncated", "", cutInsideLastLoadableSegment(readFile(RECORDING_MODULE)),
                        "not a complete shared object of this machine"},
        UnusableLibrary{"empty", "", std::string(1, '\0'), "not a complete shared object of this machine"}),
    [](const testing::TestParamInfo<UnusableLibrary>& test) { return std::string(test.param.name); });

// Where the program lies is the user's to name: a control character in its
// folder's name is shown escaped, and the line stays one line.
TEST(UnusableLibraryFolder, IsNamedWithItsControlCharactersEscaped) {
  const ProgramFolder folder = ProgramFolder::with("tab\tescape\x1b[2J", OLD_MODULE);
  std::string shown = folder.root;
  for (const auto& [raw, escaped] : {std::pair{"\t", "\\t"}, std::pair{"\x1b", "\\x1b"}})
    for (std::size_t at = shown.find(raw); at != std::string::npos; at = shown.find(raw, at + 1))
      shown.replace(at, 1, escaped);
  const ProcessResult result = runProcess({folder.binary});
  EXPECT_EQ(result.status, 20);
  EXPECT_EQ(result.err, noUsableLibraryLine(shown + "/libs", shown + "/libs/tinygl.library: too old: version 49"));
}

// One command line and its answer. Standard error is compared whole, but standard output only as
// far as out goes, so shortHelp can stop in the middle of the usage line.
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
  // Every string starts with the empty one, so a prefix check would accept any output here; an
  // empty out therefore demands silence.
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
                        "plenara: unexpected argument '-' (the demo takes none; try --help)\n"},
        // Quoted with its control characters escaped: one line still.
        CommandLineCase{"argumentWithANewline", {"extra\nplenara: fine"}, 2, "",
                        "plenara: unexpected argument 'extra\\nplenara: fine' (the demo takes none; try --help)\n"},
        CommandLineCase{"optionWithAnEscape", {"--\x1b[2J"}, 2, "",
                        "plenara: unknown option '--\\x1b[2J' (try --help)\n"}),
    [](const testing::TestParamInfo<CommandLineCase>& test) { return std::string(test.param.name); });

// A standard output that takes nothing: a full disk, or none at all (closed
// by whoever started the program). The answer to --help or --version that
// cannot be written is a failure, not a success; the demo itself runs on
// quietly, as one started from a desktop with no output at all.
struct UnwritableOutput {
  const char* name;
  std::vector<std::string> arguments;
  std::string output;  // the file standard output is; empty: closed
  int status;
  std::string err;
};

void PrintTo(const UnwritableOutput& c, std::ostream* out) { *out << c.name; }

class UnwritableOutputTest : public testing::TestWithParam<UnwritableOutput> {};

TEST_P(UnwritableOutputTest, FailsAnAnswerAndLetsTheDemoRun) {
  const UnwritableOutput& c = GetParam();
  // The answers come before the library would open: only the demo has one.
  const ProgramFolder folder = ProgramFolder::with(c.name, c.arguments.empty() ? RECORDING_MODULE : "");
  const std::string err = folder.root + "/err";
  const std::string log = folder.root + "/calls.log";
  ChildSetup setup;
  setup.command = {folder.binary};
  setup.command.insert(setup.command.end(), c.arguments.begin(), c.arguments.end());
  setup.environment = childEnvironment({"TINYGL_RECORDING_SCRIPT=frames=3 key=2:27", "TINYGL_RECORDING_LOG=" + log});
  setup.descriptors = {{STDIN_FILENO, "/dev/null"},
                       {STDOUT_FILENO, c.output, O_WRONLY},
                       {STDERR_FILENO, err, O_WRONLY | O_CREAT | O_TRUNC}};
  const pid_t child = startChild(setup);
  ASSERT_GT(child, 0);
  EXPECT_EQ(waitForChild(child), c.status);
  EXPECT_EQ(readFile(err), c.err);
  const std::vector<std::string> calls = readLines(log);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "glutMainLoop()"), c.arguments.empty() ? 1 : 0)
      << "the demo runs without arguments, and only then";
}

const std::string notWritten = "plenara: could not write to standard output: ";

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnwritableOutputTest,
    testing::Values(UnwritableOutput{"helpToAFullDisk", {"--help"}, "/dev/full", 1,
                                     notWritten + "No space left on device\n"},
                    UnwritableOutput{"versionToAFullDisk", {"--version"}, "/dev/full", 1,
                                     notWritten + "No space left on device\n"},
                    UnwritableOutput{"helpToNoOutput", {"--help"}, "", 1, notWritten + "Bad file descriptor\n"},
                    UnwritableOutput{"versionToNoOutput", {"--version"}, "", 1,
                                     notWritten + "Bad file descriptor\n"},
                    UnwritableOutput{"demoToAFullDisk", {}, "/dev/full", 0, ""},
                    UnwritableOutput{"demoToNoOutput", {}, "", 0, ""}),
    [](const testing::TestParamInfo<UnwritableOutput>& test) { return std::string(test.param.name); });

TEST(RuntimeHooks, RunInPriorityOrderAroundMain) {
  // Start hooks run from the lowest number to the highest, -5 up to 70, and exit hooks downwards
  // from -1 to -69.
  const ProcessResult result = runProcess({HOOK_ORDER_PROBE});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "start -5\nstart 40\nstart 68\nstart 70\nmain\nexit -1\nexit -30\nexit -69\n");
}

TEST(RuntimeHooks, RunOnceWhenMainCallsExit) {
  // The output must match that of a normal return line for line: leaving through exit() neither
  // skips a hook nor runs one twice, and the status 3 survives them.
  const ProcessResult result = runProcess({HOOK_ORDER_PROBE, "exit"});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out,
            "start -5\nstart 40\nstart 68\nstart 70\nmain\nexit -1\nexit -30\nexit -69\n");
}

TEST(RuntimeHooks, FailedStartSkipsTheRestAndMainButRunsExitHooks) {
  // The hook at 40 fails, so 68, 70 and main are missing, yet all three exit hooks run. Exit hooks
  // must therefore cope with start hooks that never ran. The status is the same 20 as for an
  // unusable library.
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
  // Keys come eleven cycles apart. The last, 255, falls on cycle 2805, so with 3000 cycles none
  // wraps round onto another's. 27 is left out because Escape would end the run early.
  for (int key = 0; key < 256; ++key)
    if (key != 27) script += " key=" + std::to_string(key * 11 % cycles) + ":" + std::to_string(key);
  // The sum is an int, so to_string writes a key code such as 49 and not the character. As 97 % 5
  // is 2, the solids come in the order 1, 3, 5, 2, 4: cycle 97 sends 51, the key '3'.
  for (int cycle = 0; cycle < cycles; cycle += 97)
    script += " key=" + std::to_string(cycle) + ":" + std::to_string('1' + cycle % 5);
  const char* sizes[] = {"0x0", "1x1", "8192x16", "16x8192", "0x480", "640x0", "640x480", "1x30000"};
  // A new size every seven cycles, going round the eight: cycle 7 takes 1x1, and cycle 56 is back
  // at 0x0.
  for (int cycle = 0; cycle < cycles; cycle += 7)
    script += " reshape=" + std::to_string(cycle) + ":" + sizes[cycle / 7 % 8];
  // Escape comes only after the last frame, since a key at cycle n follows n frames, as in the
  // test with key=4:27.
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
  // Each comparison adds 0 or 1. Values that are not finite are found by their printed form, so
  // one bad argument anywhere in a line counts that line.
  for (const std::string& line : lines) {
    swaps += line == "glutSwapBuffers()";
    nonFinite += line.find("nan") != std::string::npos || line.find("inf") != std::string::npos;
  }
  // Frames in a window without area are swapped as well, so the empty sizes do not lower the
  // count.
  EXPECT_EQ(swaps, 1 + cycles);
  EXPECT_EQ(nonFinite, 0);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "destroyGlContext");
  EXPECT_EQ(lines.back(), "unloaded");
}

}  // namespace
