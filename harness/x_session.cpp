#include "harness/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "harness/child_process.h"
#include "harness/files.h"

namespace {

// Reads the display number Xvfb writes once it accepts connections.
int readDisplayNumber(int fd, double seconds) {
  std::string text;
  pollfd waiting = {fd, POLLIN, 0};
  // The time limit holds for each wait, not for the whole call: every piece that arrives starts it
  // afresh.
  while (poll(&waiting, 1, static_cast<int>(seconds * 1000)) > 0) {
    char buffer[32];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // End of file means that the last writer has closed the pipe, as when the server exits early;
    // the result is then -1 without waiting out the limit.
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // The newline ends the number. Without waiting for it, "12\n" arriving as "1" and "2\n" would
    // be read as display 1.
    if (text.find('\n') != std::string::npos) return std::atoi(text.c_str());
  }
  return -1;
}

// Where Xvfb writes its display number: descriptor 3 of its own.
constexpr int displayNumberFd = 3;

}  // namespace

VirtualDisplay::VirtualDisplay(const DisplayOptions& options) {
  int numberPipe[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile; the server gets its end
  // through the descriptor list below. On failure number_ stays -1 and running() is false.
  if (pipe2(numberPipe, O_CLOEXEC) != 0) return;
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) +
                             "x" + std::to_string(options.depth);
  ChildSetup setup;
  setup.command = {"/usr/bin/Xvfb", "-displayfd", std::to_string(displayNumberFd), "-screen", "0",
                   screen, "-nolisten", "tcp"};
  if (options.noReset) setup.command.push_back("-noreset");
  setup.command.insert(setup.command.end(), options.arguments.begin(), options.arguments.end());
  setup.environment = childEnvironment({});
  setup.descriptors = {{0, "/dev/null", O_RDONLY},
                       {1, "/dev/null", O_WRONLY},
                       {2, "/dev/null", O_WRONLY},
                       {displayNumberFd, "", 0, numberPipe[1]}};
  pid_ = startChild(setup);
  // The parent's copy of the write end has to go before the read: while it is open, a server that
  // died would never show as end of file.
  close(numberPipe[1]);
  if (pid_ > 0) number_ = readDisplayNumber(numberPipe[0], 60.0);
  close(numberPipe[0]);
}

VirtualDisplay::~VirtualDisplay() {
  stop();
  if (!heldLock_.empty()) unlink(heldLock_.c_str());
}

void VirtualDisplay::stop() {
  if (pid_ <= 0) return;
  stopChild(pid_, 2.0);
  holdTheNumber(pid_);
  pid_ = -1;
}

// X servers choose a free number by its lock file, which names the server's
// process: one naming this process keeps the number from them. A lock left
// by the server just ended (killed before it could remove it) is taken over.
void VirtualDisplay::holdTheNumber(pid_t ended) {
  const std::string lock = "/tmp/.X" + std::to_string(number_) + "-lock";
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (fd < 0) {
      if (errno != EEXIST || std::atoi(readFile(lock).c_str()) != ended) return;
      unlink(lock.c_str());
      continue;
    }
    char owner[16];
    const int length = std::snprintf(owner, sizeof owner, "%10d\n", static_cast<int>(getpid()));
    const bool written = write(fd, owner, static_cast<std::size_t>(length)) == length;
    close(fd);
    if (written) heldLock_ = lock;
    return;
  }
}

RunningProgram::RunningProgram(const std::string& binary, const VirtualDisplay& display,
                               const std::vector<std::string>& extraEnvironment)
    : RunningProgram(std::vector<std::string>{binary}, display, extraEnvironment) {}

RunningProgram::RunningProgram(const std::vector<std::string>& command,
                               const VirtualDisplay& display,
                               const std::vector<std::string>& extraEnvironment,
                               const std::vector<int>& closedDescriptors)
    : RunningProgram(command, display.name(), extraEnvironment, closedDescriptors) {}

// The other constructors end here. If the folder cannot be made, nothing is started and pid_ stays
// -1, which hasExited() reports as ended, with exit status -1.
RunningProgram::RunningProgram(const std::vector<std::string>& command,
                               const std::string& displayName,
                               const std::vector<std::string>& extraEnvironment,
                               const std::vector<int>& closedDescriptors) {
  folder_ = makeTemporaryFolder("window");
  if (folder_.empty()) return;
  outPath_ = folder_ + "/stdout";
  errPath_ = folder_ + "/stderr";
  std::vector<std::string> additions = {"DISPLAY=" + displayName};
  additions.insert(additions.end(), extraEnvironment.begin(), extraEnvironment.end());

  ChildSetup setup;
  setup.command = command;
  setup.environment = childEnvironment(additions);
  setup.descriptors = {{0, "/dev/null", O_RDONLY},
                       {1, outPath_, O_WRONLY | O_CREAT | O_TRUNC},
                       {2, errPath_, O_WRONLY | O_CREAT | O_TRUNC}};
  // The descriptor number is also the index into the list above, so only 0, 1 and 2 are valid
  // here.
  for (int fd : closedDescriptors) setup.descriptors[static_cast<std::size_t>(fd)] = {fd, "", 0, -1};
  pid_ = startChild(setup);
}

// Kills the program only if it has not been collected yet, then waits for it so that no zombie
// stays behind. The output files go with the folder, so they must be read before this. The error
// code keeps remove_all from throwing out of a destructor.
RunningProgram::~RunningProgram() {
  if (pid_ > 0 && !hasExited()) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

// Splits the wait status into two results: a program that exits with 3 gives status 3 and signal
// 0, one ended by SIGKILL gives status -1 and signal 9.
void RunningProgram::collect(int waitStatus) {
  ended_ = true;
  status_ = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  signal_ = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
}

// Polls without blocking, since waitpid with WNOHANG gives 0 while the program runs. A child can
// be collected only once, so ended_ remembers it and later calls do not ask again.
bool RunningProgram::hasExited() {
  if (ended_ || pid_ <= 0) return true;
  int status;
  if (waitpid(pid_, &status, WNOHANG) == pid_) collect(status);
  return ended_;
}

bool RunningProgram::waitForExit(double seconds) {
  return waitUntil([this] { return hasExited(); }, seconds);
}

std::string RunningProgram::standardOutput() const { return readFile(outPath_); }
std::string RunningProgram::standardError() const { return readFile(errPath_); }

void RunningProgram::signal(int number) const {
  // Once the program has been collected, the system may give its PID to another process, so
  // nothing is sent after that. One that has ended but is not collected still holds its PID.
  if (pid_ > 0 && !ended_) kill(pid_, number);
}

namespace {

// Requests the server refuses (a window of size 0, a window already gone)
// are answered with an error event; the tests look at what follows instead.
int ignoreProtocolError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XClient::XClient(const VirtualDisplay& display)
    : XClient(display.running() ? display.name() : std::string()) {}

XClient::XClient(const std::string& displayName) {
  // Xlib's own handler ends the process on a protocol error. The replacement holds for the whole
  // process and for every connection, not just this one.
  XSetErrorHandler(ignoreProtocolError);
  if (!displayName.empty()) display_ = XOpenDisplay(displayName.c_str());
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

namespace {

// The direct children, from the bottom of the stack to the top; empty when the query fails, as for
// a window that has gone meanwhile.
std::vector<unsigned long> childrenOf(Display* display, Window window) {
  Window root;
  Window parent;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<unsigned long> windows;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    windows.assign(children, children + count);
    XFree(children);
  }
  return windows;
}

// Every window below `window`: a window manager puts a client's window into
// a frame of its own.
void collectWindows(Display* display, Window window, std::vector<unsigned long>& into) {
  // Depth first, each window before its own children, with one round trip to the server per
  // window. The tree can change between them, so the list is no snapshot of a single moment.
  for (unsigned long child : childrenOf(display, window)) {
    into.push_back(child);
    collectWindows(display, child, into);
  }
}

}  // namespace

std::vector<unsigned long> XClient::topLevelWindows() {
  return childrenOf(display_, DefaultRootWindow(display_));
}

std::vector<unsigned long> XClient::allWindows() {
  std::vector<unsigned long> windows;
  collectWindows(display_, DefaultRootWindow(display_), windows);
  return windows;
}

std::string XClient::title(unsigned long window) {
  char* name = nullptr;
  std::string text;
  if (XFetchName(display_, window, &name) && name != nullptr) text = name;
  if (name != nullptr) XFree(name);
  return text;
}

// A window's own x and y are relative to its parent, which may be a manager's frame, so its origin
// is translated to the root: at 4, 20 in a borderless frame at 100, 50 it gives 104, 70.
// IsViewable also asks that all its ancestors are mapped. A window that cannot be queried gives
// zeros and false.
WindowGeometry XClient::geometry(unsigned long window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return {0, 0, 0, 0, false};
  int x = 0;
  int y = 0;
  Window child;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height, attributes.map_state == IsViewable};
}

unsigned long XClient::waitForWindow(const std::string& wanted, double seconds) {
  unsigned long found = 0;
  waitUntil(
      [&] {
        // The loop does not stop at a match, so of several mapped windows with the same title the
        // last one visited wins.
        for (unsigned long window : allWindows())
          if (title(window) == wanted && geometry(window).mapped) found = window;
        return found != 0;
      },
      seconds);
  return found;
}

bool XClient::windowExists(unsigned long window) {
  for (unsigned long known : allWindows())
    if (known == window) return true;
  return false;
}

Picture XClient::capture(unsigned long window) {
  Picture picture;
  const WindowGeometry area = geometry(window);
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned int>(area.width),
                            static_cast<unsigned int>(area.height), AllPlanes, ZPixmap);
  // No image comes when the server refuses the request, as for a window that is gone or not
  // viewable; the picture stays empty.
  if (image == nullptr) return picture;
  picture.width = area.width;
  picture.height = area.height;
  picture.pixels.resize(static_cast<std::size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Finds the channel's lowest bit from its mask and takes eight bits from there, so the
      // server's channel order does not matter. With a red mask of 0xFF0000 the shift is 16, and
      // pixel 0x336699 gives red 0x33. The result is packed as 0xRRGGBB.
      const auto channel = [&](unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
          mask >>= 1;
          ++shift;
        }
        return static_cast<std::uint32_t>((pixel >> shift) & 0xFF);
      };
      picture.pixels[y * area.width + x] = channel(image->red_mask) << 16 |
                                           channel(image->green_mask) << 8 |
                                           channel(image->blue_mask);
    }
  XDestroyImage(image);
  return picture;
}

// Compares captures, not drawing calls: frames drawn between two polls count as one, and a redraw
// with the same pixels counts as none. A change of size counts too, and so does a capture that
// fails after one that worked.
bool XClient::waitForFrames(unsigned long window, int count, double seconds) {
  Picture last = capture(window);
  int seen = 0;
  return waitUntil(
      [&] {
        Picture now = capture(window);
        if (now.width != last.width || now.height != last.height || now.pixels != last.pixels) {
          ++seen;
          last = std::move(now);
        }
        return seen >= count;
      },
      seconds);
}

void XClient::pressKey(unsigned long window, unsigned long keysym, bool shifted) {
  // XTest keys go to whichever window has the focus, as from a real keyboard, so the focus is set
  // first.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  if (shifted) XTestFakeKeyEvent(display_, shift, True, 0);
  XTestFakeKeyEvent(display_, code, True, 0);
  XTestFakeKeyEvent(display_, code, False, 0);
  // Shift goes up after the key, so that it is held for both the press and the release.
  if (shifted) XTestFakeKeyEvent(display_, shift, False, 0);
  XSync(display_, False);
}

void XClient::requestClose(unsigned long window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window,
  // whatever events it selected. It is a request only: the program decides whether to close, and
  // this does not wait for it.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void XClient::resize(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  XSync(display_, False);
}

void XClient::unmap(unsigned long window) {
  XUnmapWindow(display_, window);
  XSync(display_, False);
}

void XClient::map(unsigned long window) {
  XMapWindow(display_, window);
  XSync(display_, False);
}

std::vector<std::string> XClient::windowClass(unsigned long window) {
  XClassHint hint = {};
  // An empty list means there is no WM_CLASS; a missing half of one gives an empty string, so a
  // list that is not empty has two entries.
  if (XGetClassHint(display_, window, &hint) == 0) return {};
  std::vector<std::string> names = {hint.res_name ? hint.res_name : "",
                                    hint.res_class ? hint.res_class : ""};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return names;
}

std::vector<long> XClient::numbers(unsigned long window, const char* property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  // The length limit counts 32-bit units, so up to 4 MiB is read. A missing property gives format
  // 0 and so an empty result, as does one of format 8 or 16.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 1 << 20, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      format == 32 && data != nullptr) {
    // Xlib hands out items of format 32 as longs, even where a long has 64 bits, so they must not
    // be read as 32-bit integers.
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

std::string XClient::text(unsigned long window, const char* property) {
  XTextProperty value = {};
  std::string result;
  if (XGetTextProperty(display_, window, &value, XInternAtom(display_, property, False)) != 0 &&
      value.value != nullptr)
    result.assign(reinterpret_cast<const char*>(value.value), value.nitems);
  if (value.value != nullptr) XFree(value.value);
  return result;
}

namespace {

void setWmState(Display* display, Window window, long state) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  // WM_STATE holds the state and the icon window, here none. The values are longs because Xlib
  // expects those for format 32.
  const long value[2] = {state, static_cast<long>(None)};
  XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value), 2);
}

}  // namespace

void XClient::iconify(unsigned long window) {
  XUnmapWindow(display_, window);
  setWmState(display_, window, IconicState);
  XSync(display_, False);
}

void XClient::restore(unsigned long window) {
  // The state is written before the window is mapped, so a program that reads it on hearing of the
  // map finds it normal.
  setWmState(display_, window, NormalState);
  XMapWindow(display_, window);
  XSync(display_, False);
}

void XClient::askToIconify(unsigned long window) {
  XIconifyWindow(display_, window, DefaultScreen(display_));
  XSync(display_, False);
}

void XClient::askToToggleFullScreen(unsigned long window) {
  constexpr long toggle = 2;  // _NET_WM_STATE_TOGGLE
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = toggle;
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display_, False);
}

unsigned long XClient::coverTheScreen() {
  const int screen = DefaultScreen(display_);
  XSetWindowAttributes attributes = {};
  // Override-redirect keeps a window manager from framing, moving or holding back the cover.
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display_, screen);
  const Window cover = XCreateWindow(
      display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned int>(DisplayWidth(display_, screen)),
      static_cast<unsigned int>(DisplayHeight(display_, screen)), 0, CopyFromParent, InputOutput,
      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, cover);
  XSync(display_, False);
  return cover;
}

void XClient::destroyWindow(unsigned long window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

void XClient::killClientOf(unsigned long window) {
  XKillClient(display_, window);
  XSync(display_, False);
}

void XClient::move(unsigned long window, int x, int y) {
  XMoveWindow(display_, window, x, y);
  XSync(display_, False);
}

unsigned long XClient::rootWindow() { return DefaultRootWindow(display_); }

unsigned long XClient::claimAWindowManagerRuns() {
  // The window lies outside the screen and is never mapped; it exists only to be named by the
  // property. It lives until it is destroyed or this connection closes.
  const Window check = XCreateSimpleWindow(display_, DefaultRootWindow(display_), -1, -1, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  for (Window onto : {DefaultRootWindow(display_), check})
    XChangeProperty(display_, onto, property, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  XSync(display_, False);
  return check;
}

void XClient::actAsAFullScreenWindowManager() {
  claimAWindowManagerRuns();
  const Atom supported[] = {XInternAtom(display_, "_NET_WM_STATE", False),
                            XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False)};
  XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(supported), 2);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

void XClient::answerFullScreenRequests() {
  const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    const XClientMessageEvent& message = event.xclient;
    if (event.type != ClientMessage || message.message_type != state ||
        static_cast<Atom>(message.data.l[1]) != fullScreen)
      continue;
    const Window window = message.window;
    const bool full = !numbers(window, "_NET_WM_STATE").empty();
    const long action = message.data.l[0];  // 0 remove, 1 add, 2 toggle
    const bool wanted = action == 2 ? !full : action == 1;
    if (wanted && !full) {
      beforeFullScreen_ = geometry(window);
      const int screen = DefaultScreen(display_);
      XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned int>(DisplayWidth(display_, screen)),
                        static_cast<unsigned int>(DisplayHeight(display_, screen)));
      XChangeProperty(display_, window, state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&fullScreen), 1);
    } else if (!wanted && full) {
      const WindowGeometry& g = beforeFullScreen_;
      XMoveResizeWindow(display_, window, g.x, g.y, static_cast<unsigned int>(g.width),
                        static_cast<unsigned int>(g.height));
      XDeleteProperty(display_, window, state);
    }
  }
  XSync(display_, False);
}
