// The Windows program under Wine draws the Linux program's frames: both
// draw through this machine's Mesa (llvmpipe), and the animation moves one
// step a frame, so each held at the same frame after the same keys shows
// the same picture. The Linux program is held by its preload
// (harness/frame_stop_preload.cpp), the Windows program by the import
// interposer at its SwapBuffers (tests/windows/import_interposer.cpp).
//
// Windows' C runtime is not glibc: its cosine gives the pentagon's corner
// at 90 degrees otherwise in the last bits, and so the dodecahedron's
// corners along x differ by some hundred units in their last place (below
// 1e-21 of the window). That is below a pixel, and the pictures are held
// to the tolerance of two runs of one GL: at most one pixel in ten
// thousand may differ by more than two levels. Every difference is
// counted and written out.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/solid_table.h"
#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_layout.h"
#include "harness/wine_programs.h"
#include "harness/x_session.h"
#include "plenara_identity.h"

// Last: its macros (None, Bool) would meet GoogleTest's names.
#include <X11/Xlib.h>

namespace {

constexpr int heldFrame = 40;

struct Showing {
  std::string name;
  std::vector<unsigned long> keys;  // typed at frame 1
};

void PrintTo(const Showing& showing, std::ostream* out) { *out << showing.name; }

// Each solid of the table by its key, then the grey and the flat modes.
std::vector<Showing> showings() {
  std::vector<Showing> all;
  for (int i = 0; i < solidCount; ++i)
    all.push_back({std::string("solid") + solidTable[i].key, {static_cast<unsigned char>(solidTable[i].key)}});
  all.insert(all.end(), {{"greyIcosahedron", {XK_5, XK_space}},
                         {"flatDodecahedron", {XK_4, XK_Return}},
                         {"flatCube", {XK_2, XK_Return}}});
  return all;
}

// The state letter of /proc/PID/stat: 'T' while stopped.
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

// The Linux program under X11: held at frame 1, given the keys (and the
// size, where it is not the one it starts at), and held again at `frame`;
// the picture of its window then.
Picture linuxFrame(const Showing& showing, int frame, int width = 640, int height = 480) {
  VirtualDisplay display;
  if (!display.running()) return {};
  RunningProgram program(
      std::vector<std::string>{LINUX_PLENARA}, display,
      {"LD_PRELOAD=" FRAME_STOP_PRELOAD, "STOP_AT_SWAPS=1," + std::to_string(frame), "PLENARA_WINDOW_SYSTEM=x11"});
  XClient client(display);
  const auto stopped = [&] { return waitUntil([&] { return processState(program.pid()) == 'T'; }, 120.0); };
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  if (window == 0 || !stopped()) return {};
  if (width != 640 || height != 480) client.resize(window, width, height);
  for (unsigned long keysym : showing.keys) client.pressKey(window, keysym);
  kill(program.pid(), SIGCONT);
  if (!stopped()) return {};
  const Picture picture = client.capture(window);
  kill(program.pid(), SIGCONT);
  return picture;
}

// The same of the Windows program under Wine, held by the interposer, the
// keys sent to its window.
Picture windowsFrame(const Showing& showing, int frame) {
  const std::string folder = makeWineFolder("frames");
  const std::string binary = layOutProgram(folder, PLENARA_BINARY, IMPORT_INTERPOSER);
  std::filesystem::create_directories(folder + "/libs/interposed");
  std::filesystem::copy_file(WINDOWS_LIBRARY, folder + "/libs/interposed/tinygl.library");
  VirtualDisplay display;
  if (!display.running()) return {};
  RunningProgram program(
      underWine(binary), display.name(),
      wineEnvironment({"STOP_AT_SWAPS=1," + std::to_string(frame), "STOP_FOLDER=" + windowsPathOf(folder)}));
  XClient client(display);
  const auto held = [&](int swap) {
    const std::string file = folder + "/held-" + std::to_string(swap);
    return waitUntil([&] { return std::filesystem::exists(file); }, 120.0) ? file : std::string();
  };
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  const std::string first = held(1);
  if (window == 0 || first.empty()) return {};
  for (unsigned long keysym : showing.keys) sendKeyWithXdotool(display.name(), window, XKeysymToString(keysym));
  std::filesystem::remove(first);
  const std::string last = held(frame);
  if (last.empty()) return {};
  const Picture picture = client.capture(window);
  std::filesystem::remove(last);
  return picture;
}

// The pictures of one frame, held to the tolerance; every difference is
// counted and written out.
void expectSameFrame(const std::string& name, const Picture& windows, const Picture& linux) {
  ASSERT_EQ(windows.width, linux.width);
  ASSERT_EQ(windows.height, linux.height);
  ASSERT_GT(litPixels(linux), 1000) << "no solid in the Linux frame";
  int differing = 0, beyondTolerance = 0, largest = 0;
  for (std::size_t i = 0; i < windows.pixels.size(); ++i) {
    int difference = 0;
    for (int shift : {0, 8, 16})
      difference = std::max(difference, std::abs(static_cast<int>((windows.pixels[i] >> shift) & 0xFF) -
                                                 static_cast<int>((linux.pixels[i] >> shift) & 0xFF)));
    differing += difference > 0;
    beyondTolerance += difference > 2;
    largest = std::max(largest, difference);
  }
  std::printf("%s at frame %d: %d pixels differ, %d by more than 2 levels, by at most %d levels\n", name.c_str(),
              heldFrame, differing, beyondTolerance, largest);
  EXPECT_LE(beyondTolerance, windows.width * windows.height / 10000);
}

class SameFramesAsLinuxTest : public testing::TestWithParam<Showing> {};

TEST_P(SameFramesAsLinuxTest, TheWindowsProgramDrawsTheLinuxProgramsFrame) {
  const Picture windows = windowsFrame(GetParam(), heldFrame);
  ASSERT_EQ(windows.width, 640);
  ASSERT_EQ(windows.height, 480);
  expectSameFrame(GetParam().name, windows, linuxFrame(GetParam(), heldFrame));
}

// The prefix's DPI, for as long as the object lives: Windows' own setting
// of the DPI, which every program of the prefix started meanwhile reads.
class PrefixDpi {
 public:
  explicit PrefixDpi(int dpi) {
    set({"add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"});
  }
  ~PrefixDpi() { set({"delete", key, "/v", "LogPixels", "/f"}); }
  PrefixDpi(const PrefixDpi&) = delete;
  PrefixDpi& operator=(const PrefixDpi&) = delete;

 private:
  static constexpr const char* key = "HKCU\\Control Panel\\Desktop";
  static void set(const std::vector<std::string>& words) {
    std::vector<std::string> command = {"/usr/bin/wine", "reg"};
    command.insert(command.end(), words.begin(), words.end());
    ProcessOptions options;
    options.environment = wineEnvironment();
    runProcess(command, options);
  }
};

// At 144 DPI (a scale of 1.5) the window of 640 x 480 is 960 x 720 pixels,
// and it draws every one of them: its frame is the Linux program's at that
// size, not one of 640 x 480 enlarged by the system.
TEST(SameFramesAsLinuxAtAScale, AtOneAndAHalfTimesTheDpiItDrawsOneAndAHalfTimesThePixelsSharp) {
  const Showing showing = {"dodecahedronAtScale", {XK_4}};
  Picture windows;
  {
    const PrefixDpi scaled(144);
    windows = windowsFrame(showing, heldFrame);
  }
  ASSERT_EQ(windows.width, 960);
  ASSERT_EQ(windows.height, 720);
  expectSameFrame(showing.name, windows, linuxFrame(showing, heldFrame, 960, 720));
}

INSTANTIATE_TEST_SUITE_P(Showings, SameFramesAsLinuxTest, testing::ValuesIn(showings()),
                         [](const testing::TestParamInfo<Showing>& test) { return test.param.name; });

}  // namespace
