// Each kind of window failure a backend can meet ends the real program with
// status 1 and one line that names the kind (platform/tinygl/README.md,
// Failures), over every backend of the window system the kind belongs to. The details after the kind are the backend's own words, and
// are not compared: a backend below may word them otherwise tomorrow.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_layout.h"
#include "harness/wine_programs.h"
#include "harness/x_relay.h"
#include "harness/x_session.h"
#include "plenara_identity.h"
#include "registered_backends.h"

namespace {

const std::string cannotOpen = "plenara: the window could not be opened: ";

void expectOneLineOfKind(int status, const std::string& line, const std::string& kind) {
  EXPECT_EQ(status, 1);
  EXPECT_EQ(line.rfind(cannotOpen + kind + ": ", 0), 0u) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  EXPECT_FALSE(line.empty() || line.back() != '\n') << line;
}

// An authority file whose one cookie the server will accept: the X server
// reads every cookie in it, whatever display it names.
std::string authorityFile() {
  const std::string path = makeTemporaryFolder("auth") + "/Xauthority";
  auto field = [](const std::string& bytes) {
    return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} + bytes;
  };
  const std::string familyWild = "\xFF\xFF";
  std::ofstream(path, std::ios::binary) << familyWild << field("") << field("") << field("MIT-MAGIC-COOKIE-1")
                                        << field("0123456789abcdef");
  return path;
}

std::string fifo(const std::string& name = "Xauthority") {
  const std::string path = makeTemporaryFolder("fifo") + "/" + name;
  mkfifo(path.c_str(), 0600);
  return path;
}

struct UnusableDisplay {
  const char* name;
  DisplayOptions display;
  std::vector<std::string> command;  // the program (PROGRAM), or a shell that starts it
  std::vector<std::string> environment;
  std::string kind;
};

constexpr const char* theProgram = "PROGRAM";

// The backends whose window needs `session`, or none.
std::vector<RegisteredBackend> backendsOf(Session session) {
  std::vector<RegisteredBackend> found;
  for (const RegisteredBackend& backend : registeredBackends)
    if (backend.session == session) found.push_back(backend);
  return found;
}

// The real program laid out with the backend's library, its window system
// chosen outright.
struct ProgramOn {
  explicit ProgramOn(const RegisteredBackend& backend)
      : binary(layOutProgram(makeTemporaryFolder(backend.name), PLENARA_BINARY, backend.module)) {
    if (backend.windowSystem != nullptr) environment.push_back(std::string("PLENARA_WINDOW_SYSTEM=") + backend.windowSystem);
  }
  std::vector<std::string> command(std::vector<std::string> words) const {
    for (std::string& word : words)
      if (word == theProgram) word = binary;
    return words;
  }
  std::string binary;
  std::vector<std::string> environment;
};

void PrintTo(const UnusableDisplay& kind, std::ostream* out) { *out << kind.name; }

std::vector<UnusableDisplay> unusableDisplays() {
  const std::vector<std::string> plain = {theProgram};
  return {
      // Mesa's EGL has no configuration for an 8-bit visual, and cannot
      // draw there.
      {"eightBit", {1280, 1024, 8, {}}, plain, {}, "no OpenGL"},
      {"noAuthorisation", {1280, 1024, 24, {"-auth", authorityFile()}}, plain,
       {"XAUTHORITY=/nonexistent"}, "connection refused"},
      {"fiveDescriptors", {}, {"/bin/sh", "-c", "ulimit -n 5 && exec \"$0\"", theProgram}, {},
       "out of resources"},
      // An authority file that is no regular file would block or spin the X
      // library for ever.
      {"authorityIsAFifo", {}, plain, {"XAUTHORITY=" + fifo()}, "connection refused"},
      {"authorityIsADevice", {}, plain, {"XAUTHORITY=/dev/zero"}, "connection refused"},
      // Its name quoted in the line, a newline and all, shown escaped.
      {"authorityIsAFifoNamedWithANewline", {}, plain, {"XAUTHORITY=" + fifo("X\nauthority")}, "connection refused"},
      // A GL that offers no configuration at all, GLX's or EGL's, put in
      // front of the real one.
      {"noVisual", {}, plain, {"LD_PRELOAD=" NO_VISUAL_PRELOAD}, "no visual"},
      // An EGL that makes no context, put in front of the real one.
      {"noContext", {}, plain, {"LD_PRELOAD=" NO_CONTEXT_PRELOAD}, "no context"},
      // Mesa's shader compiler would run out of a stack this small at the
      // first frame.
      {"tightStack", {}, {"/usr/bin/prlimit", "--stack=32768", theProgram}, {}, "out of resources"},
      // Mesa's software renderer would fault, or wait for ever on a thread
      // it could not start, in an address space this small.
      {"tightAddressSpace", {}, {"/usr/bin/prlimit", "--as=200000000", theProgram}, {}, "out of resources"},
      // Room for a few drawing threads, but the user asked for more: what
      // the user set is not changed.
      {"tightAddressSpaceForTheThreadsAsked", {}, {"/usr/bin/prlimit", "--as=400000000", theProgram},
       {"LP_NUM_THREADS=15"}, "out of resources"},
  };
}

// Over the backends of its session this build has, which may be none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(X11FailureTest);
class X11FailureTest : public testing::TestWithParam<std::tuple<RegisteredBackend, UnusableDisplay>> {};

// The X library would block, or end the process itself with words of its
// own (or its handler with an X error); the backend checks first and says
// what is wrong.
TEST_P(X11FailureTest, EndsWithStatusOneAndOneLineOfItsKind) {
  const auto& [backend, kind] = GetParam();
  const ProgramOn on(backend);
  VirtualDisplay display(kind.display);
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  std::vector<std::string> environment = on.environment;
  environment.insert(environment.end(), kind.environment.begin(), kind.environment.end());
  RunningProgram program(on.command(kind.command), display, environment);
  ASSERT_TRUE(program.waitForExit(30.0)) << "still running";
  expectOneLineOfKind(program.exitStatus(), program.standardError(), kind.kind);
  EXPECT_EQ(program.standardOutput().rfind("Plenara", 0), 0u) << "the usage text comes first";
}

INSTANTIATE_TEST_SUITE_P(Displays, X11FailureTest,
                         testing::Combine(testing::ValuesIn(backendsOf(Session::x11)),
                                          testing::ValuesIn(unusableDisplays())),
                         [](const testing::TestParamInfo<std::tuple<RegisteredBackend, UnusableDisplay>>& test) {
                           return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
                         });

// What the GL of an X display once needed more of, and EGL does not: GLX
// on the server, and the server's own rendering where
// LIBGL_ALWAYS_INDIRECT asks GLX for it. EGL draws in the program and
// shows the frames with the core protocol: there the window opens.
struct DrawableDisplay {
  const char* name;
  DisplayOptions display;
  std::vector<std::string> environment;
};

void PrintTo(const DrawableDisplay& drawable, std::ostream* out) { *out << drawable.name; }

const DrawableDisplay drawableDisplays[] = {
    {"noGlx", {1280, 1024, 24, {"-extension", "GLX"}}, {}},
    {"indirectRendering", {}, {"LIBGL_ALWAYS_INDIRECT=1"}},
};

// Over the backends of its session this build has, which may be none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(X11DrawableTest);
class X11DrawableTest : public testing::TestWithParam<std::tuple<RegisteredBackend, DrawableDisplay>> {};

TEST_P(X11DrawableTest, OpensTheWindowDrawsAndEndsOnEscape) {
  const auto& [backend, drawable] = GetParam();
  const ProgramOn on(backend);
  VirtualDisplay display(drawable.display);
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  std::vector<std::string> environment = on.environment;
  environment.insert(environment.end(), drawable.environment.begin(), drawable.environment.end());
  RunningProgram program({on.binary}, display, environment);
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  ASSERT_NE(window, 0u) << program.standardError();
  EXPECT_TRUE(waitUntil([&] { return litPixels(client.capture(window)) > 200; }, 30.0)) << "no lit frame";
  client.pressKey(window, XK_Escape);
  ASSERT_TRUE(program.waitForExit(10.0));
  EXPECT_EQ(program.exitStatus(), 0);
  EXPECT_EQ(program.standardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Displays, X11DrawableTest,
                         testing::Combine(testing::ValuesIn(backendsOf(Session::x11)),
                                          testing::ValuesIn(drawableDisplays)),
                         [](const testing::TestParamInfo<std::tuple<RegisteredBackend, DrawableDisplay>>& test) {
                           return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
                         });

// Over the backends of its session this build has, which may be none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(X11DisplayTest);
class X11DisplayTest : public testing::TestWithParam<RegisteredBackend> {};

TEST_P(X11DisplayTest, WithoutADisplayNamesWhatItLookedFor) {
  const ProgramOn on(GetParam());
  // The name as the user gave it, its control characters escaped: a line
  // of its own, whatever the name holds.
  const std::pair<const char*, const char*> displays[] = {
      {nullptr, "DISPLAY is not set"}, {"", "DISPLAY is not set"}, {":987", "':987'"},
      {"nonsense", "'nonsense'"},      {":98\n7", "':98\\n7'"},   {":987\x1b[2J\r", "':987\\x1b[2J\\r'"}};
  for (const auto& [display, named] : displays) {
    SCOPED_TRACE(display ? display : "unset");
    ProcessOptions options;
    options.environment = on.environment;
    if (display) options.environment.push_back(std::string("DISPLAY=") + display);
    const ProcessResult result = runProcess({on.binary}, options);
    expectOneLineOfKind(result.status, result.err, "no display");
    EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
  }

  // A display that is there, asked for a screen it does not have: past its
  // screens, or a number the X library takes beyond an int's range (it
  // wraps to a negative one) or as -1.
  const VirtualDisplay server;
  ASSERT_TRUE(server.running());
  for (const char* screen : {".5", ".2147483648", ".-1", ".4294967295"}) {
    SCOPED_TRACE(screen);
    ProcessOptions options;
    options.environment = on.environment;
    options.environment.push_back("DISPLAY=" + server.name() + screen);
    const ProcessResult result = runProcess({on.binary}, options);
    expectOneLineOfKind(result.status, result.err, "no display");
    EXPECT_NE(result.err.find("'" + server.name() + screen + "'"), std::string::npos) << result.err;
  }
}

// Something listens at the display and never answers: the start waits
// for it only so long, and says that nothing answered there.
TEST_P(X11DisplayTest, AListenerThatNeverAnswersIsNoDisplay) {
  const ProgramOn on(GetParam());
  const SilentXListener listener;
  ASSERT_TRUE(listener.running());
  ProcessOptions options;
  options.environment = on.environment;
  options.environment.push_back("DISPLAY=" + listener.name());
  options.timeLimitSeconds = 120.0;
  const ProcessResult result = runProcess({on.binary}, options);
  ASSERT_FALSE(result.timedOut) << "still waiting";
  expectOneLineOfKind(result.status, result.err, "no display");
  EXPECT_NE(result.err.find("'" + listener.name() + "' did not answer"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Backends, X11DisplayTest, testing::ValuesIn(backendsOf(Session::x11)),
                         [](const testing::TestParamInfo<RegisteredBackend>& test) {
                           return std::string(test.param.name);
                         });

// Under Wine: each kind the Windows window system can meet there, made as
// the X11 tests make it, or, where Windows' own functions are to fail, by
// the import interposer standing in for them (import_interposer.cpp) as
// the preload does on Linux. Where Windows tells nothing of the kind, or
// Wine's X library speaks or fails before the program can (an X server
// that refuses the connection writes its own line; Wine gives the main
// thread a stack of its own size), the kind is the X11 tests' alone.
struct WineFailure {
  const char* name;
  DisplayOptions display = {};
  bool displayGiven = true;
  std::vector<std::string> environment = {};
  bool interposed = false;
  std::string kind;
};

void PrintTo(const WineFailure& kind, std::ostream* out) { *out << kind.name; }

std::vector<WineFailure> wineFailures() {
  return {
      {.name = "noDisplay", .displayGiven = false, .kind = "no display"},
      {.name = "noGlx", .display = {1280, 1024, 24, {"-extension", "GLX"}}, .kind = "no OpenGL"},
      {.name = "eightBit", .display = {1280, 1024, 8, {}}, .kind = "no OpenGL"},
      {.name = "indirectRendering", .environment = {"LIBGL_ALWAYS_INDIRECT=1"}, .kind = "no OpenGL"},
      {.name = "noPixelFormat", .environment = {"NO_PIXEL_FORMAT=1"}, .interposed = true, .kind = "no visual"},
      {.name = "noContext", .environment = {"NO_CONTEXT=1"}, .interposed = true, .kind = "no context"},
  };
}

// Over the backends of its session this build has, which may be none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WineFailureTest);
class WineFailureTest : public testing::TestWithParam<std::tuple<RegisteredBackend, WineFailure>> {};

TEST_P(WineFailureTest, EndsWithStatusOneAndOneLineOfItsKind) {
  const auto& [backend, kind] = GetParam();
  const std::string folder = makeWineFolder(backend.name);
  const std::string library = kind.interposed ? IMPORT_INTERPOSER : backend.module;
  const std::string binary = layOutProgram(folder, PLENARA_BINARY, library);
  if (kind.interposed) {
    std::filesystem::create_directories(folder + "/libs/interposed");
    std::filesystem::copy_file(backend.module, folder + "/libs/interposed/tinygl.library");
  }
  const VirtualDisplay display(kind.display);
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  RunningProgram program(underWine(binary), kind.displayGiven ? display.name() : "", wineEnvironment(kind.environment));
  ASSERT_TRUE(program.waitForExit(60.0)) << "still running";
  // The program's own lines on a Windows console end with CR LF.
  std::string line = program.standardError();
  line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
  expectOneLineOfKind(program.exitStatus(), line, kind.kind);
  EXPECT_EQ(program.standardOutput().rfind("Plenara", 0), 0u) << "the usage text comes first";
}

INSTANTIATE_TEST_SUITE_P(Displays, WineFailureTest,
                         testing::Combine(testing::ValuesIn(backendsOf(Session::wine)),
                                          testing::ValuesIn(wineFailures())),
                         [](const testing::TestParamInfo<std::tuple<RegisteredBackend, WineFailure>>& test) {
                           return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
                         });

// Over the backends of its session this build has, which may be none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OffscreenFailureTest);
class OffscreenFailureTest : public testing::TestWithParam<RegisteredBackend> {};

// The off-screen backends have no display to miss; a script that says the
// window fails takes their failure path. They draw with Mesa too, and need
// its stack.
TEST_P(OffscreenFailureTest, AScriptedFailureOrATightStackEndsWithStatusOneAndOneLineOfItsKind) {
  const ProgramOn on(GetParam());
  ProcessOptions options;
  options.environment = {"TINYGL_CAPTURE_SCRIPT=window=fail"};
  const ProcessResult scripted = runProcess({on.binary}, options);
  expectOneLineOfKind(scripted.status, scripted.err, "no display");
  options.environment = {"TINYGL_CAPTURE_SCRIPT=frames=3"};
  const ProcessResult tight = runProcess(on.command({"/usr/bin/prlimit", "--stack=32768", theProgram}), options);
  expectOneLineOfKind(tight.status, tight.err, "out of resources");
}

// And its address space: too little of it is one line of its kind, never a
// fault; in the least that fits, Mesa draws with fewer threads, to the end.
TEST_P(OffscreenFailureTest, TooLittleAddressSpaceEndsWithOneLineAndEnoughDrawsToTheEnd) {
  const ProgramOn on(GetParam());
  ProcessOptions options;
  options.environment = {"TINYGL_CAPTURE_SCRIPT=frames=3"};
  const ProcessResult tooLittle = runProcess(on.command({"/usr/bin/prlimit", "--as=200000000", theProgram}), options);
  expectOneLineOfKind(tooLittle.status, tooLittle.err, "out of resources");
  for (const char* limit : {"--as=300000000", "--as=400000000", "--as=1000000000", "--as=2000000000"}) {
    SCOPED_TRACE(limit);
    options.environment = {"TINYGL_CAPTURE_SCRIPT=frames=100"};
    const ProcessResult enough = runProcess(on.command({"/usr/bin/prlimit", limit, theProgram}), options);
    EXPECT_EQ(enough.status, 0) << enough.err;
    EXPECT_EQ(enough.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, OffscreenFailureTest, testing::ValuesIn(backendsOf(Session::none)),
                         [](const testing::TestParamInfo<RegisteredBackend>& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
