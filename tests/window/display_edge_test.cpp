// The real program on X servers it cannot use, and started with standard
// streams closed: it ends with its own one line, or opens its window as
// usual, but never hangs and never lets freeglut end it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "harness/files.h"
#include "harness/x_session.h"

namespace {

constexpr const char* windowTitle = "Plenara - Shows morphing platonic polyhedra";
const std::string cannotOpen = "plenara: the window could not be opened: ";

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

struct UnusableDisplay {
  const char* name;
  DisplayOptions display;
  std::vector<std::string> command;  // the program, or a shell that starts it
  std::vector<std::string> environment;
  std::string line;
};

void PrintTo(const UnusableDisplay& kind, std::ostream* out) { *out << kind.name; }

std::vector<UnusableDisplay> unusableDisplays() {
  const std::vector<std::string> plain = {PLENARA_BINARY};
  const std::string noGlx = cannotOpen + "the X display has no OpenGL (GLX) support\n";
  return {
      {"noGlx", {1280, 1024, 24, {"-extension", "GLX"}}, plain, {}, noGlx},
      {"eightBit", {1280, 1024, 8, {}}, plain, {}, noGlx},
      {"noAuthorisation", {1280, 1024, 24, {"-auth", authorityFile()}}, plain,
       {"XAUTHORITY=/nonexistent"},
       cannotOpen + "the X display refused the connection: Authorization required, but no "
                    "authorization protocol specified\n"},
      {"indirectRendering", {}, plain, {"LIBGL_ALWAYS_INDIRECT=1"},
       cannotOpen + "the X display could not make an OpenGL context\n"},
      {"fiveDescriptors", {}, {"/bin/sh", "-c", "ulimit -n 5 && exec \"$0\"", PLENARA_BINARY}, {},
       cannotOpen + "too many open files (the limit is 5)\n"},
      // A GLX that offers no configuration at all, put in front of the real one.
      {"noVisual", {}, plain, {"LD_PRELOAD=" NO_VISUAL_PRELOAD},
       cannotOpen + "the X display offers no OpenGL visual with the double buffer and depth "
                    "buffer the program needs\n"},
  };
}

class UnusableDisplayTest : public testing::TestWithParam<UnusableDisplay> {};

// freeglut would end the process itself with words of its own (or Xlib's
// handler with an X error); the program checks first and says what is wrong.
TEST_P(UnusableDisplayTest, EndsWithStatusOneAndOneLineOfItsOwn) {
  const UnusableDisplay& kind = GetParam();
  VirtualDisplay display(kind.display);
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  RunningProgram program(kind.command, display, kind.environment);
  ASSERT_TRUE(program.waitForExit(30.0)) << "still running";
  EXPECT_EQ(program.exitStatus(), 1);
  EXPECT_EQ(program.standardError(), kind.line);
}

INSTANTIATE_TEST_SUITE_P(Displays, UnusableDisplayTest, testing::ValuesIn(unusableDisplays()),
                         [](const testing::TestParamInfo<UnusableDisplay>& test) {
                           return std::string(test.param.name);
                         });

class ClosedStreamsTest : public testing::TestWithParam<std::vector<int>> {};

// With descriptors 0, 1 or 2 closed the X connection would take one of them
// and Mesa's debug output would go into the X stream; the program opens them
// on /dev/null first and runs as usual.
TEST_P(ClosedStreamsTest, OpensTheWindowAndEndsOnEscape) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  RunningProgram program({PLENARA_BINARY}, display, {"LIBGL_DEBUG=verbose"}, GetParam());
  XClient client(display);
  const unsigned long window = client.waitForWindow(windowTitle, 60.0);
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

// The X server going away ends the program through Xlib's own handler,
// with its usual status 1: no signal, no hang.
TEST(DeadDisplay, EndsTheProgramWithStatusOne) {
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  RunningProgram program(PLENARA_BINARY, display);
  {
    XClient client(display);
    ASSERT_NE(client.waitForWindow(windowTitle, 60.0), 0u);
  }
  display.stop();
  ASSERT_TRUE(program.waitForExit(10.0)) << "still running without its X server";
  EXPECT_EQ(program.exitSignal(), 0);
  EXPECT_EQ(program.exitStatus(), 1);
}

}  // namespace
