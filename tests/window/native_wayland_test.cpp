// The demo's native Wayland window: under sway (headless, no Xwayland), as
// the compositors of most desktops draw the title bar, and under weston,
// which draws none, so that libdecor's shows. sway's tools look (swaymsg,
// grim) and type (wtype); weston's screenshooter looks.
//
// Two runs are shown the same keys at the same frame by holding the
// program at chosen frames (frame_stop_preload.cpp): the animation moves
// one step a frame, so the same keys at the same frame give the same picture
// whatever the machine's speed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "harness/child_process.h"
#include "harness/fake_compositor.h"
#include "harness/files.h"
#include "harness/process_time.h"
#include "harness/sway_session.h"
#include "harness/wait_until.h"
#include "harness/wayland_relay.h"
#include "harness/weston_session.h"
#include "harness/x_session.h"
#include "platform/wayland/start_limit.h"
#include "plenara_identity.h"
#include "tests/usage_text.h"

namespace {

// The state letter of /proc/PID/stat: 'T' while stopped.
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

bool waitUntilStopped(pid_t pid) { return waitUntil([&] { return processState(pid) == 'T'; }, 120.0); }

Picture crop(const Picture& whole, int x, int y, int width, int height) {
  Picture part;
  if (x < 0 || y < 0 || x + width > whole.width || y + height > whole.height) return part;
  part.width = width;
  part.height = height;
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) part.pixels.push_back(whole.at(column, row));
  return part;
}

// How many pixels of two pictures of one size differ by more than
// `tolerance` in any channel; all of them when the sizes differ.
int differingPixels(const Picture& a, const Picture& b, int tolerance) {
  if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, b.width * b.height) + 1;
  int differing = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16}) {
      const int channelA = static_cast<int>((a.pixels[i] >> shift) & 0xFF);
      const int channelB = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      if (std::abs(channelA - channelB) > tolerance) {
        ++differing;
        break;
      }
    }
  return differing;
}

// Pictures of two runs of the same GL (llvmpipe) drawing the same frame:
// the same to the pixel; one pixel in ten thousand may round otherwise.
void expectSameFrame(const Picture& native, const Picture& x11) {
  ASSERT_GT(litPixels(x11), 1000) << "no solid in the X11 frame";
  const int allowed = native.width * native.height / 10000;
  EXPECT_LE(differingPixels(native, x11, 2), allowed)
      << "native " << native.width << " x " << native.height << ", X11 " << x11.width << " x " << x11.height;
}

SwayOptions floatingDemo() {
  SwayOptions options;
  options.floatingAppId = plenaraApplicationId;
  return options;
}

// The demo, natively in the session; with more of the environment.
struct NativeRun {
  explicit NativeRun(const SwaySession& session, const std::vector<std::string>& more = {})
      : program({PLENARA_BINARY}, "", withSocket(session, more)) {}

  static std::vector<std::string> withSocket(const SwaySession& session, std::vector<std::string> more) {
    const std::vector<std::string> socket = session.clientEnvironment();
    more.insert(more.begin(), socket.begin(), socket.end());
    more.push_back("PLENARA_WINDOW_SYSTEM=wayland");
    return more;
  }

  RunningProgram program;
};

// The keys of the comparison, at frame 1, as the window system names them.
const char* const typedKeys[] = {"3", "space", "Return"};
const unsigned long typedKeysyms[] = {XK_3, XK_space, XK_Return};

// The demo natively: held at frame 1, given the keys, and held again at
// frame `frame`; the picture of its window then.
Picture nativeFrame(SwaySession& session, int frame, int scale) {
  NativeRun run(session, {"LD_PRELOAD=" FRAME_STOP_PRELOAD, "STOP_AT_SWAPS=1," + std::to_string(frame)});
  const pid_t pid = run.program.pid();
  const auto window = session.waitForFocusedWindow(plenaraApplicationId, 60.0);
  if (!window || !waitUntilStopped(pid)) return {};
  for (const char* key : typedKeys) session.type({"-k", key});
  kill(pid, SIGCONT);
  if (!waitUntilStopped(pid)) return {};
  const Picture picture = crop(session.capture(), window->x * scale, window->y * scale, window->width * scale,
                               window->height * scale);
  kill(pid, SIGCONT);
  return picture;
}

// The same under X11 (Xvfb), the window given `width` x `height` while it
// is held at frame 1.
Picture x11Frame(int frame, int width, int height) {
  VirtualDisplay display;
  if (!display.running()) return {};
  const std::vector<std::string> environment = {"LD_PRELOAD=" FRAME_STOP_PRELOAD,
                                                "STOP_AT_SWAPS=1," + std::to_string(frame),
                                                "PLENARA_WINDOW_SYSTEM=x11"};
  RunningProgram program(std::vector<std::string>{PLENARA_BINARY}, display, environment);
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  if (window == 0 || !waitUntilStopped(program.pid())) return {};
  if (width != 640 || height != 480) client.resize(window, width, height);
  for (unsigned long keysym : typedKeysyms) client.pressKey(window, keysym);
  kill(program.pid(), SIGCONT);
  if (!waitUntilStopped(program.pid())) return {};
  const Picture picture = client.capture(window);
  kill(program.pid(), SIGCONT);
  return picture;
}

TEST(NativeWayland, ShowsItsTitleAppIdAndSizeAndEndsOnEscape) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  NativeRun run(session);
  const auto window = session.waitForFocusedWindow(plenaraApplicationId, 60.0);
  ASSERT_TRUE(window) << run.program.standardError();
  EXPECT_EQ(window->title, plenaraTitle);
  EXPECT_EQ(window->width, 640);
  EXPECT_EQ(window->height, 480);
  Picture picture;
  EXPECT_TRUE(waitUntil([&] {
    picture = crop(session.capture(), window->x, window->y, window->width, window->height);
    return litPixels(picture) > 200;
  }, 30.0)) << "no lit solid in a picture of " << picture.width << " x " << picture.height;

  session.type({"-k", "Escape"});
  ASSERT_TRUE(run.program.waitForExit(10.0));
  EXPECT_EQ(run.program.exitStatus(), 0);
  EXPECT_EQ(run.program.standardOutput(), usageText);
  EXPECT_EQ(run.program.standardError(), "");
}

TEST(NativeWayland, ClosingTheWindowEndsWithStatusZero) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  NativeRun run(session);
  ASSERT_TRUE(session.waitForFocusedWindow(plenaraApplicationId, 60.0)) << run.program.standardError();
  // What sway sends when the user closes the window: xdg_toplevel.close.
  ASSERT_TRUE(session.command("[app_id=\"" + std::string(plenaraApplicationId) + "\"] kill"));
  ASSERT_TRUE(run.program.waitForExit(10.0));
  EXPECT_EQ(run.program.exitStatus(), 0);
  EXPECT_EQ(run.program.standardError(), "");
}

TEST(NativeWayland, TheSameKeysGiveTheSameFramesAsUnderX11) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  const Picture native = nativeFrame(session, 40, 1);
  const Picture x11 = x11Frame(40, 640, 480);
  ASSERT_EQ(native.width, 640);
  ASSERT_EQ(native.height, 480);
  expectSameFrame(native, x11);
}

// At a scale of 2 the window of 640 x 480 is 1280 x 960 pixels, and it
// draws every one of them: its frame is X11's at that size, not one of
// 640 x 480 enlarged by the compositor.
TEST(NativeWayland, AtScaleTwoItDrawsTwiceThePixelsSharp) {
  SwayOptions options = floatingDemo();
  SwaySession session(options);
  ASSERT_TRUE(session.running()) << session.failure();
  ASSERT_TRUE(session.command("output HEADLESS-1 scale 2"));
  const Picture native = nativeFrame(session, 30, 2);
  ASSERT_EQ(native.width, 1280);
  ASSERT_EQ(native.height, 960);
  expectSameFrame(native, x11Frame(30, 1280, 960));
}

// F11 fills the output with the window, drawn to its edges, and gives it
// its size back, also after sway made it fill the output.
TEST(NativeWayland, F11FillsTheOutputAndComesBack) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  NativeRun run(session);
  ASSERT_TRUE(session.waitForFocusedWindow(plenaraApplicationId, 60.0)) << run.program.standardError();
  ASSERT_TRUE(session.type({"-k", "F11"}));
  std::optional<SwayWindow> window;
  EXPECT_TRUE(waitUntil([&] {
    window = session.window(plenaraApplicationId);
    return window && window->fullScreen && window->width == 1280 && window->height == 1024;
  }, 30.0));
  // Lit pixels where the window of 640 x 480 never reached: the solid
  // drifts over the whole output.
  EXPECT_TRUE(waitUntil([&] {
    const Picture whole = session.capture();
    return litPixels(crop(whole, 640, 0, 640, 1024)) + litPixels(crop(whole, 0, 480, 640, 544)) > 100;
  }, 60.0));
  ASSERT_TRUE(session.type({"-k", "F11"}));
  const auto backAtItsSize = [&] {
    window = session.window(plenaraApplicationId);
    return window && !window->fullScreen && window->width == 640 && window->height == 480;
  };
  EXPECT_TRUE(waitUntil(backAtItsSize, 30.0));
  // Full screen by sway's own command: the next F11 gives the window back.
  ASSERT_TRUE(session.command("[app_id=\"" + std::string(plenaraApplicationId) + "\"] fullscreen enable"));
  EXPECT_TRUE(waitUntil([&] {
    window = session.window(plenaraApplicationId);
    return window && window->fullScreen;
  }, 30.0));
  ASSERT_TRUE(session.type({"-k", "F11"}));
  EXPECT_TRUE(waitUntil(backAtItsSize, 30.0));
  session.type({"-k", "Escape"});
  ASSERT_TRUE(run.program.waitForExit(10.0));
  EXPECT_EQ(run.program.exitStatus(), 0);
}

int swapsIn(const std::string& log) { return static_cast<int>(readLines(log).size()); }

// Moved to another workspace, the window gets no frame callbacks: it draws
// nothing and waits for the compositor, for as long as it is hidden, and
// goes on when it is shown.
TEST(NativeWayland, AWindowOnAnotherWorkspaceDrawsNothingAndGoesOnWhenShown) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  const std::string folder = makeTemporaryFolder("hidden");
  const std::string swaps = folder + "/swaps";
  NativeRun run(session, {"LD_PRELOAD=" PACE_LOG_PRELOAD, "SWAP_LOG=" + swaps});
  ASSERT_TRUE(session.waitForFocusedWindow(plenaraApplicationId, 60.0)) << run.program.standardError();
  ASSERT_TRUE(waitUntil([&] { return swapsIn(swaps) > 10; }, 60.0));

  ASSERT_TRUE(session.command("[app_id=\"" + std::string(plenaraApplicationId) + "\"] move container to workspace 9"));
  ASSERT_TRUE(waitUntil([&] {
    const auto window = session.window(plenaraApplicationId);
    return window && !window->visible;
  }, 30.0));
  // The frame drawn as the window went may still be on its way.
  const int before = swapsIn(swaps) + 1;
  const double share = shareOfACoreOver(run.program.pid(), 3.0);
  EXPECT_LE(swapsIn(swaps), before);
  EXPECT_LT(share, 0.01) << "the hidden window took " << share * 100 << " % of a core";
  // Held back for longer than the start may take: the window rests, and the
  // start's time limit has nothing to say of it.
  std::this_thread::sleep_for(std::chrono::seconds(waylandStartLimitSeconds + 1));
  ASSERT_FALSE(run.program.hasExited()) << run.program.standardError();

  ASSERT_TRUE(session.command("workspace 9"));
  const int hidden = swapsIn(swaps);
  EXPECT_TRUE(waitUntil([&] { return swapsIn(swaps) > hidden + 10; }, 60.0)) << "no frames once shown again";
}

TEST(NativeWayland, KillingTheCompositorEndsWithStatusOneAndOneLine) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  NativeRun run(session);
  ASSERT_TRUE(session.waitForFocusedWindow(plenaraApplicationId, 60.0)) << run.program.standardError();
  const std::string socket = session.clientEnvironment().front().substr(std::string("WAYLAND_DISPLAY=").size());
  session.kill();
  ASSERT_TRUE(run.program.waitForExit(30.0));
  EXPECT_EQ(run.program.exitStatus(), 1);
  EXPECT_EQ(run.program.standardError(), "plenara: the Wayland compositor closed the connection (" + socket + ")\n");
}

// The messages of a whole start through a relay that cuts nothing, up to
// the first frames on the screen.
long startMessages(SwaySession& session, const std::string& compositor) {
  WaylandRelay relay(compositor, -1);
  if (!relay.running()) return 0;
  RunningProgram program({PLENARA_BINARY}, "", {"WAYLAND_DISPLAY=" + relay.socket(), "PLENARA_WINDOW_SYSTEM=wayland"});
  const auto window = session.waitForFocusedWindow(plenaraApplicationId, 60.0);
  if (!window || !waitUntil([&] {
        return litPixels(crop(session.capture(), window->x, window->y, window->width, window->height)) > 200;
      }, 30.0))
    return 0;
  const long messages = relay.messages();
  session.type({"-k", "Escape"});
  program.waitForExit(10.0);
  return messages;
}

// Counts of messages from none to past the first frames: every one of the
// first few, then some fifty spread over the start, where libwayland, EGL
// and the window each wait on the compositor.
std::vector<long> cutPoints(long messages) {
  std::vector<long> points = {0, 1, 2, 3};
  const long step = std::max(1L, messages / 50);
  for (long n = 4; n < messages; n += step) points.push_back(n);
  points.push_back(messages);
  points.push_back(messages * 3);
  return points;
}

// The compositor gone after N messages of the program's, for N across the
// whole start and into the first frames: whatever was waiting on it
// (libwayland's roundtrip, EGL, the first configure, a frame), the program
// ends with status 1 and the line that says the compositor closed the
// connection, as a failure of the start or as the window lost: never EGL's
// words for it.
TEST(NativeWayland, TheCompositorGoneAtAnyPointOfTheStartIsTheClosedConnection) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  const std::string compositor = session.clientEnvironment().front().substr(std::string("WAYLAND_DISPLAY=").size());
  const long messages = startMessages(session, compositor);
  ASSERT_GT(messages, 0) << "no frames through the relay";
  for (long cut : cutPoints(messages)) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(messages) + " messages");
    WaylandRelay relay(compositor, cut);
    ASSERT_TRUE(relay.running());
    RunningProgram program({PLENARA_BINARY}, "", {"WAYLAND_DISPLAY=" + relay.socket(), "PLENARA_WINDOW_SYSTEM=wayland"});
    ASSERT_TRUE(program.waitForExit(60.0)) << "still running";
    EXPECT_EQ(program.exitSignal(), 0);
    EXPECT_EQ(program.exitStatus(), 1);
    const std::string closed = "the Wayland compositor closed the connection (" + relay.socket() + ")\n";
    const std::string err = program.standardError();
    EXPECT_TRUE(err == "plenara: the window could not be opened: no display: " + closed || err == "plenara: " + closed)
        << err;
  }
}

// Each GL: desktop OpenGL where EGL offers it, every operation forwarded;
// OpenGL ES 3 alone through the fixed-function core where EGL offers only
// that (egl_api_preload.cpp makes Mesa's EGL such an EGL). The API bound
// says which ran; the core draws Mesa's frame within the tolerance of the
// core's own comparison.
TEST(NativeWayland, DrawsThroughDesktopOpenGlOrOpenGlEsAlone) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  const std::string folder = makeTemporaryFolder("gl-paths");
  Picture frames[2];
  const bool esOnly[2] = {false, true};
  for (int path = 0; path < 2; ++path) {
    SCOPED_TRACE(esOnly[path] ? "OpenGL ES alone" : "desktop OpenGL");
    const std::string log = folder + "/api-" + std::to_string(path);
    NativeRun run(session, {"LD_PRELOAD=" EGL_API_PRELOAD " " FRAME_STOP_PRELOAD, "STOP_AT_SWAPS=30",
                            "EGL_API_LOG=" + log, esOnly[path] ? "EGL_OFFERS_ONLY_ES=1" : "EGL_OFFERS_ONLY_ES="});
    const auto window = session.waitForFocusedWindow(plenaraApplicationId, 60.0);
    ASSERT_TRUE(window) << run.program.standardError();
    ASSERT_TRUE(waitUntilStopped(run.program.pid()));
    frames[path] = crop(session.capture(), window->x, window->y, window->width, window->height);
    EXPECT_EQ(readFile(log), esOnly[path] ? "OpenGL ES\n" : "OpenGL\n");
    kill(run.program.pid(), SIGCONT);
    session.type({"-k", "Escape"});
    ASSERT_TRUE(run.program.waitForExit(10.0));
    EXPECT_EQ(run.program.exitStatus(), 0) << run.program.standardError();
  }
  ASSERT_GT(litPixels(frames[0]), 1000);
  // The core lights per vertex in float as GL 1.1 does; Mesa's rounding
  // may differ by a step of colour here and there.
  EXPECT_LE(differingPixels(frames[1], frames[0], 3), frames[0].width * frames[0].height / 100);
}

// Address-space limits under which Mesa's software renderer, left to
// itself, faulted or stopped drawing after its first frame. The program
// fits the GL to each: the window draws on, and ESC ends it.
TEST(NativeWayland, UnderEachAddressSpaceLimitThatFitsTheWindowDrawsOn) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  const std::string folder = makeTemporaryFolder("address-space");
  for (const char* limit : {"300000000", "400000000", "1000000000", "2000000000"}) {
    SCOPED_TRACE(std::string("prlimit --as=") + limit);
    const std::string swaps = folder + "/swaps-" + limit;
    RunningProgram program({"/usr/bin/prlimit", std::string("--as=") + limit, PLENARA_BINARY}, "",
                           NativeRun::withSocket(session, {"LD_PRELOAD=" PACE_LOG_PRELOAD, "SWAP_LOG=" + swaps}));
    ASSERT_TRUE(session.waitForFocusedWindow(plenaraApplicationId, 60.0)) << program.standardError();
    EXPECT_TRUE(waitUntil([&] { return swapsIn(swaps) > 100 || program.hasExited(); }, 120.0));
    EXPECT_GT(swapsIn(swaps), 100) << program.standardError();
    session.type({"-k", "Escape"});
    ASSERT_TRUE(program.waitForExit(10.0)) << "still running after ESC";
    EXPECT_EQ(program.exitSignal(), 0);
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(program.standardError(), "");
  }
}

// A socket nobody listens on any more, at `path`: its file stays.
std::string deadSocketAt(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return {};
  path.copy(address.sun_path, path.size());
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool bound = listener >= 0 && bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (listener >= 0) close(listener);
  return bound ? path : std::string();
}

// Each failure as one line of its kind, with status 1: no compositor, or
// one that cannot be used. A compositor that takes the connection and then
// never answers, in full or at all, is no display, as nothing answering at
// the name is: the start ends at its time limit. A refused request is the
// compositor's words (wl_display.error), whether it keeps the socket open
// (fake_compositor.h) or closes it (sway). Descriptors too few show in the
// libraries below as failures about something else (EGL's missing
// platform, libwayland's failed connection): each limit below the 8 the
// window opens with, from the 5 the program's library loads with, is the
// descriptors' line. A name quoted in a line has its control characters
// escaped.
TEST(NativeWayland, FailuresEndWithStatusOneAndOneLineOfTheirKind) {
  SwaySession session(floatingDemo());
  ASSERT_TRUE(session.running()) << session.failure();
  const std::string socket = session.clientEnvironment().front();
  const std::string folder = makeTemporaryFolder("dead-socket");
  const std::string deadSocket = deadSocketAt(folder + "/way\nland\x1b[2J");
  ASSERT_FALSE(deadSocket.empty());
  const FakeCompositor silent(FakeCompositorManner::silent);
  const FakeCompositor halfMessage(FakeCompositorManner::halfMessage);
  const FakeCompositor errorAtTheRegistry(FakeCompositorManner::errorAtTheRegistry);
  const FakeCompositor errorAfterTheFirstRoundtrip(FakeCompositorManner::errorAfterTheFirstRoundtrip);
  for (const FakeCompositor* fake : {&silent, &halfMessage, &errorAtTheRegistry, &errorAfterTheFirstRoundtrip})
    ASSERT_TRUE(fake->running());
  const std::string cannotOpen = "plenara: the window could not be opened: ";
  const std::string refused = cannotOpen + "connection refused: the Wayland compositor refused a request of the "
                              "program: wl_display error 1\n";
  const auto silentAt = [&](const FakeCompositor& fake) {
    return cannotOpen + "no display: the Wayland compositor at " + fake.socket() + " did not answer within " +
           std::to_string(waylandStartLimitSeconds) + " s\n";
  };
  const auto descriptors = [&](int limit) {
    return cannotOpen + "out of resources: too many open files (the limit is " + std::to_string(limit) + ")\n";
  };
  struct Case {
    std::string name;
    std::vector<std::string> environment;
    std::string line;  // where it starts
    std::vector<std::string> before = {};  // the words that start the program
  };
  const std::vector<Case> cases = {
      {"no compositor", {}, cannotOpen + "no display: WAYLAND_DISPLAY and XDG_RUNTIME_DIR"},
      {"nothing at the name", {"WAYLAND_DISPLAY=wayland-none", "XDG_RUNTIME_DIR=/"},
       cannotOpen + "no display: nothing answers at WAYLAND_DISPLAY 'wayland-none'"},
      {"nothing at a name with a newline", {"WAYLAND_DISPLAY=wayland-\nnone", "XDG_RUNTIME_DIR=/\t"},
       cannotOpen + "no display: nothing answers at WAYLAND_DISPLAY 'wayland-\\nnone' (in /\\t)"},
      {"a socket nobody listens on, named with control characters", {"WAYLAND_DISPLAY=" + deadSocket},
       cannotOpen + "no display: nothing answers at " + folder + "/way\\nland\\x1b[2J: Connection refused"},
      {"no visual", {socket, "LD_PRELOAD=" NO_VISUAL_PRELOAD},
       cannotOpen + "no visual: EGL offers no OpenGL configuration"},
      {"too little address space", {socket},
       cannotOpen + "out of resources: the address-space limit (ulimit -v) is 190 MiB",
       {"/usr/bin/prlimit", "--as=200000000"}},
      {"a compositor that says nothing", {"WAYLAND_DISPLAY=" + silent.socket()}, silentAt(silent)},
      {"half a message", {"WAYLAND_DISPLAY=" + halfMessage.socket()}, silentAt(halfMessage)},
      {"a protocol error at the registry", {"WAYLAND_DISPLAY=" + errorAtTheRegistry.socket()}, refused},
      {"a protocol error as EGL starts", {"WAYLAND_DISPLAY=" + errorAfterTheFirstRoundtrip.socket()}, refused},
      {"sway's invalid method, and the connection closed", {socket, "LD_PRELOAD=" INVALID_REQUEST_PRELOAD},
       refused},
      {"5 descriptors", {socket}, descriptors(5), {"/usr/bin/prlimit", "--nofile=5"}},
      {"6 descriptors", {socket}, descriptors(6), {"/usr/bin/prlimit", "--nofile=6"}},
      {"7 descriptors", {socket}, descriptors(7), {"/usr/bin/prlimit", "--nofile=7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessOptions options;
    options.environment = c.environment;
    options.environment.push_back("PLENARA_WINDOW_SYSTEM=wayland");
    std::vector<std::string> command = c.before;
    command.push_back(PLENARA_BINARY);
    const ProcessResult result = runProcess(command, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind(c.line, 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

// Where the demo's black window is in a picture of the desktop: the rows
// mostly black, and the columns mostly black over those rows (the solid
// covers less than half of either, and the desktop has a black pixel here
// and there).
void blackWindowIn(const Picture& picture, int& left, int& top, int& right, int& bottom) {
  left = top = 0;
  right = bottom = -1;
  std::vector<int> blackInRow(static_cast<std::size_t>(picture.height)), blackInColumn(static_cast<std::size_t>(picture.width));
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) blackInRow[static_cast<std::size_t>(y)] += picture.at(x, y) == 0;
  for (int y = 0; y < picture.height; ++y)
    if (blackInRow[static_cast<std::size_t>(y)] > 320) {
      if (bottom < 0) top = y;
      bottom = y;
    }
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < picture.width; ++x) blackInColumn[static_cast<std::size_t>(x)] += picture.at(x, y) == 0;
  for (int x = 0; x < picture.width; ++x)
    if (blackInColumn[static_cast<std::size_t>(x)] > (bottom - top + 1) / 2) {
      if (right < 0) left = x;
      right = x;
    }
}

// weston draws no title bars: libdecor's is there, right above the demo's
// black window, mostly of one colour, where weston's own background has a
// pattern.
TEST(NativeWayland, UnderWestonLibdecorDrawsTheTitleBar) {
  WestonSession session;
  ASSERT_TRUE(session.running()) << session.failure();
  std::vector<std::string> environment = session.clientEnvironment();
  environment.push_back("PLENARA_WINDOW_SYSTEM=wayland");
  RunningProgram program({PLENARA_BINARY}, "", environment);
  Picture picture;
  int left = 0, top = 0, right = -1, bottom = -1;
  const bool shown = waitUntil([&] {
    picture = session.capture();
    blackWindowIn(picture, left, top, right, bottom);
    return right - left + 1 == 640 && bottom - top + 1 == 480 && litPixels(picture) > 200;
  }, 60.0);
  ASSERT_TRUE(shown) << "no black window of 640 x 480 with a lit solid, but " << right - left + 1 << " x "
                     << bottom - top + 1 << "; " << program.standardError();
  ASSERT_GT(top, 8) << "nothing above the window";
  // The band just above the window, over its width: the bar's colour, but
  // for the tails of its title's letters; the desktop's pattern has no
  // colour over even two thirds of such a band.
  std::map<std::uint32_t, int> colours;
  int band = 0;
  for (int y = top - 4; y < top; ++y)
    for (int x = left; x <= right; ++x, ++band) ++colours[picture.at(x, y)];
  const auto most = std::max_element(colours.begin(), colours.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_NE(most->first, 0u) << "black above the window";
  EXPECT_GT(most->second, band * 85 / 100) << "no bar of one colour above the window";
  program.signal(SIGTERM);
  ASSERT_TRUE(program.waitForExit(10.0));
}

}  // namespace
