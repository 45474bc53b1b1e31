// The conformance suite: every backend the build registered held to the
// contract of platform/tinygl/README.md, through the contract probe (a
// program that writes every callback it gets) and through the real
// program. A backend with a window is driven in a desktop session of its
// own (a virtual X display, or sway for Wayland), its window system chosen
// outright; an off-screen backend by its script. The Windows build's
// backend runs under Wine on a virtual X display of its own, without a
// window manager and under openbox: this suite is then built for the build
// machine (tests/wine/) and runs the Windows programs. A part of the
// contract that does not apply to a backend says so and is skipped.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "harness/child_process.h"
#include "harness/crash_report.h"
#include "harness/files.h"
#include "harness/process_time.h"
#include "harness/program_layout.h"
#include "harness/sway_session.h"
#include "harness/window_manager.h"
#include "harness/wine_programs.h"
#include "harness/x_session.h"
#include "plenara_identity.h"
#include "registered_backends.h"
#include "tests/usage_text.h"

// Last: its macros (None, Bool) would meet GoogleTest's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A backend in one of the sessions its tests run it in: under Wine both
// without a window manager and under one.
struct Backend : RegisteredBackend {
  bool windowManager = false;
};

std::vector<Backend> backendsInTheirSessions() {
  std::vector<Backend> all;
  for (const RegisteredBackend& registered : registeredBackends) {
    all.push_back({registered, false});
    if (registered.session == Session::wine) all.push_back({registered, true});
  }
  return all;
}

std::string nameOf(const Backend& backend) {
  return std::string(backend.name) + (backend.windowManager ? "_underAWindowManager" : "");
}

void PrintTo(const Backend& backend, std::ostream* out) { *out << nameOf(backend); }

bool hasWindow(const Backend& backend) { return backend.session != Session::none; }
bool runsUnderWine(const Backend& backend) { return backend.session == Session::wine; }

// What runs a program on `backend`: its window system chosen outright.
std::vector<std::string> environmentFor(const Backend& backend, std::vector<std::string> more = {}) {
  if (backend.windowSystem != nullptr) more.push_back(std::string("PLENARA_WINDOW_SYSTEM=") + backend.windowSystem);
  return more;
}

void pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
}

// The probe's lines of one kind ("key", "reshape", "display"), the words
// after the kind.
std::vector<std::string> linesOf(const std::string& output, const std::string& kind) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(kind + " ", 0) == 0) found.push_back(line.substr(kind.size() + 1));
  return found;
}

int displaysIn(const std::string& output) { return static_cast<int>(linesOf(output, "display").size()); }

// Skips the test, saying why, where the backend has no window.
#define SKIP_WITHOUT_WINDOW(backend, part)                                                     \
  if (!hasWindow(backend))                                                                     \
  GTEST_SKIP() << (part) << " does not apply to " << (backend).name << ": it has no window"

// Where a program is laid out: under Wine on the prefix's drive C:, whose
// folders only the user may change (makeWineFolder).
std::string programFolder(const Backend& backend) {
  return runsUnderWine(backend) ? makeWineFolder(backend.name) : makeTemporaryFolder(backend.name);
}

class ContractTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { folder = programFolder(GetParam()); }

  // A program laid out with the backend under test as its library.
  std::string laidOut(const std::string& program) {
    return layOutProgram(folder, program, GetParam().module);
  }

  // The probe run by a script of the capture backend to its end.
  ProcessResult scriptedProbe(const std::string& script) {
    ProcessOptions options;
    options.environment = withCrashReport({"TINYGL_CAPTURE_SCRIPT=" + script});
    return runProcess({laidOut(CONTRACT_PROBE)}, options);
  }


  std::string folder;
};

bool onWayland(const Backend& backend) { return backend.session == Session::wayland; }

// sway floats the demo's window at the top left corner at the size it
// asks for, as an X window manager leaves it, and lets it be as small as
// one pixel.
SwayOptions swayForTheDemo() {
  SwayOptions options;
  options.floatingAppId = plenaraApplicationId;
  options.smallestFloating = 1;
  return options;
}

// A program running on the backend in a desktop session of its own: a
// virtual X display, or sway for a Wayland backend; under Wine, a virtual X
// display with or without openbox. What a test does to the window, each
// session does its own way: XTest, wtype or xdotool for keys, the window
// manager's messages or sway's commands.
struct LiveRun {
  LiveRun(const Backend& backend, const std::string& binary, const std::vector<std::string>& environment = {})
      : wine(runsUnderWine(backend)),
        display(onWayland(backend) ? nullptr : std::make_unique<VirtualDisplay>()),
        manager(backend.windowManager ? std::make_unique<WindowManager>(*display) : nullptr),
        sway(onWayland(backend) ? std::make_unique<SwaySession>(swayForTheDemo()) : nullptr),
        program(wine ? underWine(binary) : std::vector<std::string>{binary}, display ? display->name() : std::string(),
                sessionEnvironment(backend, environment)),
        client(display ? std::make_unique<XClient>(*display) : nullptr) {}

  std::vector<std::string> sessionEnvironment(const Backend& backend, std::vector<std::string> more) const {
    more = environmentFor(backend, more);
    if (sway) {
      const std::vector<std::string> socket = sway->clientEnvironment();
      more.insert(more.end(), socket.begin(), socket.end());
    }
    return wine ? wineEnvironment(more) : more;
  }

  // The window once it shows (with the keyboard's focus on Wayland); 0
  // when it does not.
  unsigned long window() {
    if (found != 0) return found;
    if (sway) return found = sway->waitForFocusedWindow(plenaraApplicationId, 60.0) ? 1 : 0;
    return found = client->waitForWindow(plenaraTitle, 60.0);
  }
  bool drawnFrames(int count) {
    return waitUntil([&] { return displaysIn(program.standardOutput()) >= count; }, 30.0);
  }
  // wtype's keyboard has one symbol on each key, with no shifted level: a
  // shifted key is typed as the character SHIFT gives it on the US layout
  // that Xvfb has.
  // Under Wine with no window manager, a key reaches the window only as an
  // event sent to it (xdotool key --window) or with the pointer inside it.
  void pressKey(unsigned long keysym, bool shifted = false) {
    if (wine) {
      sendKeyWithXdotool(display->name(), window(), std::string(shifted ? "shift+" : "") + XKeysymToString(keysym));
      return;
    }
    if (!sway) return client->pressKey(window(), keysym, shifted);
    if (shifted)
      sway->type({std::string(1, shiftedOnUsLayout(keysym))});
    else
      sway->type({"-k", XKeysymToString(keysym)});
  }
  static char shiftedOnUsLayout(unsigned long keysym) {
    if (keysym >= XK_1 && keysym <= XK_9) return "!@#$%^&*("[keysym - XK_1];
    KeySym lower = 0, upper = 0;
    XConvertCase(keysym, &lower, &upper);
    return static_cast<char>(upper);
  }
  // sway takes a new size once the window has drawn at the one before (a
  // transaction of its own): a size asked for sooner may be lost. So the
  // window draws twice at its size first.
  void resize(int width, int height) {
    if (!sway) return client->resize(window(), width, height);
    waitUntil([&] {
      const std::string output = program.standardOutput();
      const std::size_t reshape = output.rfind("reshape ");
      return reshape != std::string::npos && displaysIn(output.substr(reshape)) >= 2;
    }, 30.0);
    sway->command(demoCriteria() + " resize set " + std::to_string(width) + " " + std::to_string(height));
  }
  // As a window manager asks: WM_DELETE_WINDOW, or xdg_toplevel.close.
  void requestClose() {
    if (!sway) return client->requestClose(window());
    sway->command(demoCriteria() + " kill");
  }
  bool windowGone() {
    if (sway) return !sway->window(plenaraApplicationId);
    return !client->windowExists(found);
  }
  static std::string demoCriteria() { return "[app_id=\"" + std::string(plenaraApplicationId) + "\"]"; }

  bool wine;
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<WindowManager> manager;
  std::unique_ptr<SwaySession> sway;
  RunningProgram program;
  std::unique_ptr<XClient> client;
  unsigned long found = 0;
};

// The reshape comes first, with the window's size; display callbacks follow
// the idle callback's posts, one frame each.
TEST_P(ContractTest, ReshapesBeforeTheFirstDisplayAndDrawsWhatIsPosted) {
  std::string output;
  if (hasWindow(GetParam())) {
    LiveRun run(GetParam(), laidOut(CONTRACT_PROBE));
    ASSERT_NE(run.window(), 0u) << run.program.standardError();
    ASSERT_TRUE(run.drawnFrames(30)) << run.program.standardOutput();
    run.pressKey(XK_Escape);
    ASSERT_TRUE(run.program.waitForExit(10.0));
    EXPECT_EQ(run.program.exitStatus(), 0) << run.program.standardError();
    output = run.program.standardOutput();
  } else {
    const ProcessResult result = scriptedProbe("size=640x480 frames=30 key=30:27");
    ASSERT_EQ(result.status, 0) << result.err;
    output = result.out;
    EXPECT_EQ(displaysIn(output), 30) << "one frame a turn";
  }
  const std::size_t reshape = output.find("reshape 640 480\n");
  ASSERT_NE(reshape, std::string::npos) << output;
  EXPECT_LT(reshape, output.find("display 1\n")) << output;
  EXPECT_EQ(output.rfind("key 27\n"), output.size() - 7) << "nothing after ESC: " << output;
}

struct TypedKey {
  unsigned long keysym;
  bool shifted;
  int code;  // what reaches the keyboard callback; -1 for nothing
};

// Keys reach the keyboard callback as the character codes they type; keys
// that type none do not reach it.
TEST_P(ContractTest, GivesKeysAsTheCharacterCodesTheyType) {
  std::vector<int> expected;
  std::vector<std::string> got;
  if (hasWindow(GetParam())) {
    const TypedKey keys[] = {
        {XK_a, false, 'a'},         {XK_a, true, 'A'},        {XK_1, false, '1'},
        {XK_5, false, '5'},         {XK_1, true, '!'},        {XK_space, false, 32},
        {XK_Return, false, 13},     {XK_Tab, false, 9},       {XK_BackSpace, false, 8},
        {XK_Delete, false, 127},    {XK_F1, false, -1},       {XK_Left, false, -1},
        {XK_Shift_L, false, -1},    {XK_z, false, 'z'},       {XK_Escape, false, 27}};
    LiveRun run(GetParam(), laidOut(CONTRACT_PROBE));
    ASSERT_NE(run.window(), 0u) << run.program.standardError();
    ASSERT_TRUE(run.drawnFrames(1));
    for (const TypedKey& key : keys) {
      run.pressKey(key.keysym, key.shifted);
      if (key.code >= 0) expected.push_back(key.code);
    }
    ASSERT_TRUE(run.program.waitForExit(10.0)) << "ESC did not end it";
    EXPECT_EQ(run.program.exitStatus(), 0);
    got = linesOf(run.program.standardOutput(), "key");
  } else {
    std::string script = "frames=300";
    for (int code = 0; code < 256; ++code) {
      if (code == 27) continue;
      script += " key=" + std::to_string(code) + ":" + std::to_string(code);
      expected.push_back(code);
    }
    expected.push_back(27);
    const ProcessResult result = scriptedProbe(script + " key=299:27");
    ASSERT_EQ(result.status, 0) << result.err;
    got = linesOf(result.out, "key");
  }
  std::vector<std::string> wanted;
  for (int code : expected) wanted.push_back(std::to_string(code));
  EXPECT_EQ(got, wanted);
}

TEST_P(ContractTest, ReshapesToEveryNewSize) {
  if (hasWindow(GetParam())) {
    LiveRun run(GetParam(), laidOut(CONTRACT_PROBE));
    ASSERT_NE(run.window(), 0u);
    ASSERT_TRUE(run.drawnFrames(1));
    // sway keeps a floating window at least 100 x 60 (its sane minimum),
    // and Windows one with a title bar wide enough for its buttons (under
    // Wine 108 pixels), where an X window may be one pixel.
    const std::pair<int, int> smallest = run.sway ? std::pair{100, 60} : run.wine ? std::pair{200, 1} : std::pair{1, 1};
    for (const auto& [width, height] : {std::pair{500, 400}, smallest, std::pair{1200, 90}}) {
      run.resize(width, height);
      const std::string wanted = std::to_string(width) + " " + std::to_string(height);
      EXPECT_TRUE(waitUntil(
          [&] {
            const std::vector<std::string> sizes = linesOf(run.program.standardOutput(), "reshape");
            return !sizes.empty() && sizes.back() == wanted;
          },
          10.0))
          << "no reshape to " << wanted << ": " << run.program.standardOutput();
    }
  } else {
    const ProcessResult result = scriptedProbe("frames=4 reshape=2:320x200 reshape=3:8x4000");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(linesOf(result.out, "reshape"), (std::vector<std::string>{"640 480", "320 200", "8 4000"}));
  }
}

// The icon's pixels of one size, as _NET_WM_ICON carries them from `at`,
// against the project's icon of that size: where the icon is opaque, the
// same colour.
void expectProjectsIcon(const std::vector<long>& icon, std::size_t at) {
  const long side = icon[at];
  const Picture drawn = Picture::loadPng(PLENARA_ICON_FOLDER "/plenara-" + std::to_string(side) + ".png");
  ASSERT_EQ(drawn.width, side);
  int opaque = 0, unlike = 0;
  for (long i = 0; i < side * side; ++i) {
    const long item = icon[at + 2 + static_cast<std::size_t>(i)];
    const auto pixel = static_cast<std::uint32_t>(static_cast<unsigned long>(item));
    if (pixel >> 24 != 0xFF) continue;
    ++opaque;
    unlike += (pixel & 0xFFFFFF) != drawn.pixels[static_cast<std::size_t>(i)];
  }
  EXPECT_GT(opaque, side * side / 4) << "the icon of " << side << " pixels shows nothing";
  EXPECT_EQ(unlike, 0) << "of " << opaque << " opaque pixels of " << side;
}

// Under Wine the window's properties are Wine's, made from the Win32
// window's: its title, also in UTF-8, its big and small icon (at the DPI of
// this display, 32 and 16 pixels) and its process. Windows has no class or
// icon name of a window: Wine names both after the program's file and title.
// Where there is no window manager to place it, the client area is at the
// top left corner of the work area.
void expectWindowsIdentity(LiveRun& run, unsigned long window) {
  XClient& client = *run.client;
  EXPECT_TRUE(waitUntil([&] { return !client.numbers(window, "_NET_WM_ICON").empty(); }, 10.0));
  EXPECT_EQ(client.title(window), plenaraTitle);
  EXPECT_EQ(client.text(window, "_NET_WM_NAME"), plenaraTitle);
  const WindowGeometry geometry = client.geometry(window);
  if (!run.manager) {
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
  }
  EXPECT_EQ(geometry.width, 640);
  EXPECT_EQ(geometry.height, 480);
  const std::vector<long> icon = client.numbers(window, "_NET_WM_ICON");
  std::vector<long> sizes;
  for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + static_cast<std::size_t>(icon[at] * icon[at + 1])) {
    EXPECT_EQ(icon[at], icon[at + 1]) << "a square icon";
    sizes.push_back(icon[at]);
    if (at + 2 + static_cast<std::size_t>(icon[at] * icon[at]) <= icon.size()) expectProjectsIcon(icon, at);
  }
  EXPECT_EQ(sizes, (std::vector<long>{32, 16}));
  EXPECT_EQ(client.numbers(window, "_NET_WM_PID"), (std::vector<long>{run.program.pid()}));
  run.pressKey(XK_Escape);
  EXPECT_TRUE(run.program.waitForExit(10.0));
}

// Docks and task bars match the window to the desktop entry by its class,
// and show its icon.
TEST_P(ContractTest, ShowsTheRealProgramsWindowWithItsTitleClassAndIcon) {
  SKIP_WITHOUT_WINDOW(GetParam(), "The window's identity");
  LiveRun run(GetParam(), laidOut(PLENARA_BINARY));
  const unsigned long window = run.window();
  ASSERT_NE(window, 0u) << run.program.standardError();
  const std::string entry = readFile(PLENARA_DESKTOP_ENTRY);
  if (run.sway) {
    // On Wayland the compositor takes the icon from the desktop entry that
    // the app id names (the entry is installed as APP_ID.desktop); there is
    // no class, icon name, machine or process id for the window to carry.
    const auto shown = run.sway->window(plenaraApplicationId);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, plenaraTitle);
    EXPECT_EQ(shown->width, 640);
    EXPECT_EQ(shown->height, 480);
    EXPECT_NE(entry.find("\nIcon="), std::string::npos) << entry;
    run.pressKey(XK_Escape);
    EXPECT_TRUE(run.program.waitForExit(10.0));
    return;
  }
  if (run.wine) return expectWindowsIdentity(run, window);
  XClient& client = *run.client;
  // The backend sets the rest of the identity just after it makes the
  // window, the icon's name last; the title may show first.
  EXPECT_TRUE(waitUntil([&] { return client.text(window, "_NET_WM_ICON_NAME") == plenaraIconName; }, 10.0));
  EXPECT_EQ(client.title(window), plenaraTitle);
  EXPECT_EQ(client.text(window, "_NET_WM_NAME"), plenaraTitle);
  const WindowGeometry geometry = client.geometry(window);
  EXPECT_EQ(geometry.x, 0);
  EXPECT_EQ(geometry.y, 0);
  EXPECT_EQ(geometry.width, 640);
  EXPECT_EQ(geometry.height, 480);
  EXPECT_EQ(client.windowClass(window),
            (std::vector<std::string>{plenaraWindowInstance, plenaraWindowClass}));
  EXPECT_NE(entry.find(std::string("\nStartupWMClass=") + plenaraWindowClass + "\n"), std::string::npos)
      << entry;

  // Width, height and the pixels of each size, one after the other.
  const std::vector<long> icon = client.numbers(window, "_NET_WM_ICON");
  std::vector<long> sizes;
  for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + static_cast<std::size_t>(icon[at] * icon[at + 1])) {
    EXPECT_EQ(icon[at], icon[at + 1]) << "a square icon";
    sizes.push_back(icon[at]);
  }
  EXPECT_EQ(sizes, (std::vector<long>{16, 24, 32, 48, 64, 128}));
  // Xlib hands 32-bit items over as longs, sign-extended.
  const long opaque = std::count_if(icon.begin(), icon.end(), [](long pixel) {
    return (static_cast<unsigned long>(pixel) & 0xFFFFFFFFul) >> 24 == 0xFF;
  });
  EXPECT_GT(opaque, 128 * 128 / 2) << "the icon shows nothing";
  EXPECT_FALSE(client.text(window, "WM_CLIENT_MACHINE").empty());
  EXPECT_EQ(client.text(window, "WM_ICON_NAME"), plenaraIconName);
  EXPECT_EQ(client.numbers(window, "_NET_WM_PID"), (std::vector<long>{run.program.pid()}));
  client.pressKey(window, XK_Escape);
  EXPECT_TRUE(run.program.waitForExit(10.0));
}

// Under Wine no library can be preloaded into a Windows program: the
// import interposer goes where the program's library goes, with the
// library beside it, and logs the sleeps and swaps of its imports
// (tests/windows/import_interposer.cpp).
void interposeImports(const std::string& folder, const std::string& module) {
  const std::string libraries = folder + "/" + libraryFolderName;
  std::filesystem::create_directories(libraries + "/interposed");
  std::filesystem::copy_file(module, libraries + "/interposed/tinygl.library",
                             std::filesystem::copy_options::overwrite_existing);
  putLibrary(folder, IMPORT_INTERPOSER);
}

struct Sleep {
  long long deadline;
  long long now;
};

std::vector<Sleep> sleepsIn(const std::string& log) {
  std::vector<Sleep> sleeps;
  std::istringstream lines(log);
  for (Sleep sleep; lines >> sleep.deadline >> sleep.now;) sleeps.push_back(sleep);
  return sleeps;
}

std::vector<long long> swapsIn(const std::string& log) {
  std::vector<long long> swaps;
  std::istringstream lines(log);
  for (long long at; lines >> at;) swaps.push_back(at);
  return swaps;
}

// Each frame is shown at its tick of a 60 Hz clock: the backend sleeps to
// an absolute deadline never more than a tick away, the deadlines a tick
// apart or more, and no two swaps come less than a tick (less the margin)
// apart, also after a frame made slow on purpose, however busy the machine.
// vblank_mode=0 lifts the pace. Whether the frames take their ticks is the
// machine's business: the benchmarks measure the rate.
TEST_P(ContractTest, KeepsThePaceOfSixtyFramesASecondUnlessVblankModeIsZero) {
  if (!hasWindow(GetParam()))
    GTEST_SKIP() << "The pace does not apply to " << GetParam().name
                 << ": nobody watches its frames, and a script draws them as fast as it can";
  constexpr long long tick = 1'000'000'000LL / 60;
  constexpr long long margin = 1'000'000;
  const bool wine = runsUnderWine(GetParam());
  // Windows' waitable timer takes its time in units of 100 ns, rounded up.
  const long long sleepUnit = wine ? 100 : 1;
  const std::string probe = laidOut(CONTRACT_PROBE);
  if (wine) interposeImports(folder, GetParam().module);
  for (const bool lifted : {false, true}) {
    SCOPED_TRACE(lifted ? "vblank_mode=0" : "paced");
    const std::string sleepLog = folder + (lifted ? "/lifted-sleeps.log" : "/paced-sleeps.log");
    const std::string swapLog = folder + (lifted ? "/lifted-swaps.log" : "/paced-swaps.log");
    std::vector<std::string> environment = {"PROBE_SLOW_FRAMES=10"};
    if (wine)
      environment.insert(environment.end(),
                         {"SLEEP_LOG=" + windowsPathOf(sleepLog), "SWAP_LOG=" + windowsPathOf(swapLog)});
    else
      environment.insert(environment.end(),
                         {"LD_PRELOAD=" PACE_LOG_PRELOAD, "SLEEP_LOG=" + sleepLog, "SWAP_LOG=" + swapLog});
    if (lifted) environment.push_back("vblank_mode=0");
    LiveRun run(GetParam(), probe, environment);
    ASSERT_NE(run.window(), 0u) << run.program.standardError();
    ASSERT_TRUE(run.drawnFrames(90)) << run.program.standardOutput();
    run.pressKey(XK_Escape);
    ASSERT_TRUE(run.program.waitForExit(10.0));
    const std::vector<Sleep> sleeps = sleepsIn(readFile(sleepLog));
    const std::vector<long long> swaps = swapsIn(readFile(swapLog));
    ASSERT_GE(swaps.size(), 90u);
    if (lifted) {
      EXPECT_TRUE(sleeps.empty()) << sleeps.size() << " frames were held";
      continue;
    }
    ASSERT_GE(sleeps.size(), 10u) << "no frame was held";
    for (std::size_t i = 0; i < sleeps.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_GT(sleeps[i].deadline, sleeps[i].now);
      EXPECT_LE(sleeps[i].deadline - sleeps[i].now, tick + sleepUnit);
      if (i > 0) {
        EXPECT_GE(sleeps[i].deadline - sleeps[i - 1].deadline, tick - margin);
      }
    }
    const auto closest = std::adjacent_find(swaps.begin(), swaps.end(),
                                            [](long long a, long long b) { return b - a < tick - margin; });
    EXPECT_EQ(closest, swaps.end()) << "two frames " << (closest == swaps.end() ? 0 : *(closest + 1) - *closest)
                                    << " ns apart, at swap " << (closest - swaps.begin());
  }
}

struct Concealment {
  const char* name;
  // Hides the window, and returns what shows it again.
  std::function<std::function<void()>(XClient&, unsigned long)> hide = {};
  // The same under sway, or null with why this does not apply on Wayland.
  std::function<std::function<void()>(const SwaySession&)> hideOnWayland = {};
  const char* notOnWayland = nullptr;
  // The same under Wine, or null with why this does not apply there; and
  // why not without a window manager, where it needs one.
  std::function<std::function<void()>(LiveRun&)> hideUnderWine = {};
  const char* notUnderWine = nullptr;
  const char* notUnderWineWithoutAManager = nullptr;
  const char* notUnderWineWithAManager = nullptr;
};

// Moved to another workspace, and back to the one shown.
std::function<void()> moveToAnotherWorkspace(const SwaySession& sway) {
  sway.command(LiveRun::demoCriteria() + " move container to workspace 9");
  return [&sway] {
    sway.command(LiveRun::demoCriteria() + " move container to workspace 1");
    sway.command(LiveRun::demoCriteria() + " focus");
  };
}

std::function<void()> moveOffTheScreen(XClient& client, unsigned long window) {
  client.move(window, -5000, -5000);
  return [&client, window] { client.move(window, 0, 0); };
}

// Under Wine only a Windows window covers a Windows program's: one of
// another program, above every other, over the whole desktop.
std::function<void()> coverWithAWindowsWindow(LiveRun& run) {
  auto cover = std::make_shared<RunningProgram>(underWine(COVER_WINDOW), run.display->name(), wineEnvironment());
  waitUntil([&] { return cover->standardOutput().find("covering") != std::string::npos; }, 60.0);
  return [cover] {
    cover->signal(SIGKILL);
    cover->waitForExit(10.0);
  };
}

void PrintTo(const Concealment& concealment, std::ostream* out) { *out << concealment.name; }

const Concealment concealments[] = {
    {.name = "unmapped",
     .hide =
         [](XClient& client, unsigned long window) {
           client.unmap(window);
           return std::function<void()>([&client, window] { client.map(window); });
         },
     .hideOnWayland = moveToAnotherWorkspace,
     .notUnderWine = "Wine does not tell a Windows program that another X client unmapped its window, a state "
                     "Windows has no name for"},
    {.name = "iconified",
     .hide =
         [](XClient& client, unsigned long window) {
           client.iconify(window);
           return std::function<void()>([&client, window] { client.restore(window); });
         },
     .notOnWayland =
         "a Wayland client cannot be iconified from outside, nor told it is (xdg-shell 5 has no such state)",
     .hideUnderWine =
         [](LiveRun& run) {
           const unsigned long window = run.window();
           run.client->askToIconify(window);
           return std::function<void()>([&run, window] { run.client->map(window); });
         },
     .notUnderWineWithoutAManager = "Wine minimises a window when the window manager says it has iconified it "
                                    "(WM_STATE), and without one nothing does"},
    {.name = "covered",
     .hide =
         [](XClient& client, unsigned long) {
           const unsigned long cover = client.coverTheScreen();
           return std::function<void()>([&client, cover] { client.destroyWindow(cover); });
         },
     .notOnWayland = "a Wayland client is not told that it is covered; the compositor keeps sending it frames",
     .hideUnderWine = coverWithAWindowsWindow},
    {.name = "offScreen",
     .hide = moveOffTheScreen,
     .notOnWayland = "a Wayland client is not told where its window is, and cannot be moved off the output",
     .hideUnderWine = [](LiveRun& run) { return moveOffTheScreen(*run.client, run.window()); },
     .notUnderWineWithAManager = "openbox keeps the windows it manages on the screen"},
};

class RestTest : public testing::TestWithParam<std::tuple<Backend, Concealment>> {};

// A window nobody can see draws nothing and rests; seen again, it goes on.
TEST_P(RestTest, AWindowNobodyCanSeeDrawsNothingAndGoesOnWhenSeen) {
  const auto& [backend, concealment] = GetParam();
  SKIP_WITHOUT_WINDOW(backend, "The rest");
  if (onWayland(backend) && concealment.hideOnWayland == nullptr)
    GTEST_SKIP() << "Being " << concealment.name << " does not apply to " << backend.name << ": "
                 << concealment.notOnWayland;
  if (runsUnderWine(backend) && concealment.hideUnderWine == nullptr)
    GTEST_SKIP() << "Being " << concealment.name << " does not apply to " << backend.name << ": "
                 << concealment.notUnderWine;
  if (runsUnderWine(backend) && !backend.windowManager && concealment.notUnderWineWithoutAManager != nullptr)
    GTEST_SKIP() << "Being " << concealment.name << " does not apply to " << backend.name
                 << " without a window manager: " << concealment.notUnderWineWithoutAManager;
  if (runsUnderWine(backend) && backend.windowManager && concealment.notUnderWineWithAManager != nullptr)
    GTEST_SKIP() << "Being " << concealment.name << " does not apply to " << backend.name
                 << " under a window manager: " << concealment.notUnderWineWithAManager;
  LiveRun run(backend, layOutProgram(programFolder(backend), CONTRACT_PROBE, backend.module));
  const unsigned long window = run.window();
  ASSERT_NE(window, 0u) << run.program.standardError();
  ASSERT_TRUE(run.drawnFrames(10));

  const std::function<void()> show = run.sway   ? concealment.hideOnWayland(*run.sway)
                                     : run.wine ? concealment.hideUnderWine(run)
                                                : concealment.hide(*run.client, window);
  // Hidden, it stops drawing once it has heard of it: no frame for a whole
  // second, which a window that draws at 60 a second never goes without,
  // however busy the machine.
  int framesBefore = displaysIn(run.program.standardOutput());
  ASSERT_TRUE(waitUntil(
      [&] {
        const int frames = displaysIn(run.program.standardOutput());
        if (frames != framesBefore) return framesBefore = frames, false;
        pause(1.0);
        return displaysIn(run.program.standardOutput()) == frames;
      },
      60.0))
      << "it goes on drawing while hidden";
  framesBefore = displaysIn(run.program.standardOutput());
  EXPECT_LT(shareOfACoreOver(run.program.pid(), 1.5), 0.1) << "more than a tenth of a core while hidden";
  EXPECT_LE(displaysIn(run.program.standardOutput()) - framesBefore, 1) << "it drew while hidden";

  show();
  const int framesWhenShown = displaysIn(run.program.standardOutput());
  EXPECT_TRUE(run.drawnFrames(framesWhenShown + 10)) << "it does not go on";
  run.pressKey(XK_Escape);
  EXPECT_TRUE(run.program.waitForExit(10.0));
  EXPECT_EQ(run.program.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, RestTest,
                         testing::Combine(testing::ValuesIn(backendsInTheirSessions()),
                                          testing::ValuesIn(concealments)),
                         [](const testing::TestParamInfo<std::tuple<Backend, Concealment>>& test) {
                           return nameOf(std::get<0>(test.param)) + "_" + std::get<1>(test.param).name;
                         });

// ESC ends the real program inside its keyboard callback, and closing the
// window the way a window manager asks ends it too; both with status 0 and
// nothing on standard error.
TEST_P(ContractTest, EndsWithStatusZeroOnEscapeAndOnAClose) {
  if (!hasWindow(GetParam())) {
    ProcessOptions options;
    options.environment = {"TINYGL_CAPTURE_SCRIPT=frames=20 key=10:27"};
    const ProcessResult result = runProcess({laidOut(PLENARA_BINARY)}, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, usageText);
    EXPECT_EQ(result.err, "");
    return;
  }
  const std::string binary = laidOut(PLENARA_BINARY);
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "ESC");
    LiveRun run(GetParam(), binary);
    const unsigned long window = run.window();
    ASSERT_NE(window, 0u) << run.program.standardError();
    if (close) {
      run.requestClose();
    } else {
      run.pressKey(XK_Escape);
    }
    ASSERT_TRUE(run.program.waitForExit(10.0));
    EXPECT_EQ(run.program.exitStatus(), 0);
    // A Windows program's console is text, its lines ended with CR LF.
    EXPECT_EQ(run.program.standardOutput(), run.wine ? withWindowsLineEnds(usageText) : usageText);
    EXPECT_EQ(run.program.standardError(), "");
    EXPECT_TRUE(waitUntil([&] { return run.windowGone(); }, 5.0));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ContractTest, testing::ValuesIn(backendsInTheirSessions()),
                         [](const testing::TestParamInfo<Backend>& test) { return nameOf(test.param); });

}  // namespace
