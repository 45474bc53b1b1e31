// Each kind of window failure a backend can meet ends the real program with
// status 1 and one line that names the kind (platform/tinygl/README.md,
// Failures). The details after the kind are the backend's own words, and
// are not compared: a backend below may word them otherwise tomorrow.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_layout.h"
#include "harness/x_session.h"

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

std::string fifo() {
  const std::string path = makeTemporaryFolder("fifo") + "/Xauthority";
  mkfifo(path.c_str(), 0600);
  return path;
}

struct UnusableDisplay {
  const char* name;
  DisplayOptions display;
  std::vector<std::string> command;  // the program, or a shell that starts it
  std::vector<std::string> environment;
  std::string kind;
};

void PrintTo(const UnusableDisplay& kind, std::ostream* out) { *out << kind.name; }

std::vector<UnusableDisplay> unusableDisplays() {
  const std::vector<std::string> plain = {PLENARA_BINARY};
  return {
      {"noGlx", {1280, 1024, 24, {"-extension", "GLX"}}, plain, {}, "no OpenGL"},
      {"eightBit", {1280, 1024, 8, {}}, plain, {}, "no OpenGL"},
      {"noAuthorisation", {1280, 1024, 24, {"-auth", authorityFile()}}, plain,
       {"XAUTHORITY=/nonexistent"}, "connection refused"},
      {"indirectRendering", {}, plain, {"LIBGL_ALWAYS_INDIRECT=1"}, "no context"},
      {"fiveDescriptors", {}, {"/bin/sh", "-c", "ulimit -n 5 && exec \"$0\"", PLENARA_BINARY}, {},
       "out of resources"},
      // An authority file that is no regular file would block or spin the X
      // library for ever.
      {"authorityIsAFifo", {}, plain, {"XAUTHORITY=" + fifo()}, "connection refused"},
      {"authorityIsADevice", {}, plain, {"XAUTHORITY=/dev/zero"}, "connection refused"},
      // A GLX that offers no configuration at all, put in front of the real one.
      {"noVisual", {}, plain, {"LD_PRELOAD=" NO_VISUAL_PRELOAD}, "no visual"},
      // Mesa's shader compiler would run out of a stack this small at the
      // first frame.
      {"tightStack", {}, {"/usr/bin/prlimit", "--stack=32768", PLENARA_BINARY}, {}, "out of resources"},
  };
}

class FreeglutGlxFailureTest : public testing::TestWithParam<UnusableDisplay> {};

// freeglut would end the process itself with words of its own (or Xlib's
// handler with an X error); the backend checks first and says what is wrong.
TEST_P(FreeglutGlxFailureTest, EndsWithStatusOneAndOneLineOfItsKind) {
  const UnusableDisplay& kind = GetParam();
  VirtualDisplay display(kind.display);
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  RunningProgram program(kind.command, display, kind.environment);
  ASSERT_TRUE(program.waitForExit(30.0)) << "still running";
  expectOneLineOfKind(program.exitStatus(), program.standardError(), kind.kind);
  EXPECT_EQ(program.standardOutput().rfind("Plenara", 0), 0u) << "the usage text comes first";
}

INSTANTIATE_TEST_SUITE_P(Displays, FreeglutGlxFailureTest, testing::ValuesIn(unusableDisplays()),
                         [](const testing::TestParamInfo<UnusableDisplay>& test) {
                           return std::string(test.param.name);
                         });

TEST(FreeglutGlxFailure, WithoutADisplayNamesWhatItLookedFor) {
  const std::string folder = makeTemporaryFolder("nodisplay");
  const std::string binary = layOutProgram(folder, PLENARA_BINARY, FREEGLUT_GLX_LIBRARY);
  const std::pair<const char*, const char*> displays[] = {
      {nullptr, "DISPLAY is not set"}, {"", "DISPLAY is not set"}, {":987", "':987'"},
      {"nonsense", "'nonsense'"}};
  for (const auto& [display, named] : displays) {
    SCOPED_TRACE(display ? display : "unset");
    ProcessOptions options;
    if (display) options.environment = {std::string("DISPLAY=") + display};
    const ProcessResult result = runProcess({binary}, options);
    expectOneLineOfKind(result.status, result.err, "no display");
    EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
  }

  // A display that is there, asked for a screen it does not have.
  const VirtualDisplay server;
  ASSERT_TRUE(server.running());
  ProcessOptions options;
  options.environment = {"DISPLAY=" + server.name() + ".5"};
  const ProcessResult result = runProcess({binary}, options);
  expectOneLineOfKind(result.status, result.err, "no display");
  EXPECT_NE(result.err.find("'" + server.name() + ".5'"), std::string::npos) << result.err;
}

// The off-screen backends have no display to miss; a script that says the
// window fails takes their failure path. They draw with Mesa too, and need
// its stack.
TEST(OffscreenFailure, AScriptedFailureOrATightStackEndsWithStatusOneAndOneLineOfItsKind) {
  for (const char* module : {EGL_CAPTURE_LIBRARY, EGL_ES3_LIBRARY}) {
    SCOPED_TRACE(module);
    const std::string folder = makeTemporaryFolder("offscreenfail");
    const std::string binary = layOutProgram(folder, PLENARA_BINARY, module);
    ProcessOptions options;
    options.environment = {"TINYGL_CAPTURE_SCRIPT=window=fail"};
    const ProcessResult scripted = runProcess({binary}, options);
    expectOneLineOfKind(scripted.status, scripted.err, "no display");
    options.environment = {"TINYGL_CAPTURE_SCRIPT=frames=3"};
    const ProcessResult tight = runProcess({"/usr/bin/prlimit", "--stack=32768", binary}, options);
    expectOneLineOfKind(tight.status, tight.err, "out of resources");
  }
}

}  // namespace
