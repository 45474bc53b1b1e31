/*
 * Runs a program on a private Xvfb server and watches and drives it from outside as a second X
 * client. VirtualDisplay starts the server and learns its number, RunningProgram passes that
 * number on in DISPLAY and sends the child's output to files, and XClient connects to the same
 * server to find windows, read their pixels and send them input. The display must therefore be
 * running before the other two are made. Both child processes are killed if need be and reaped in
 * their owners' destructors.
 */
#include "tests/window/x_session.h"

#include "tests/child_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string readWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string temporaryFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/plenara-window-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  // mkdtemp overwrites the X's in place, so it needs a writable, terminated copy of the pattern.
  path.push_back('\0');
  return mkdtemp(path.data()) ? path.data() : "/tmp";
}

void redirect(int fd, const char* path, int flags) {
  int file = open(path, flags, 0600);
  // When the file cannot be opened, the descriptor stays as it was inherited.
  if (file >= 0) {
    dup2(file, fd);
    close(file);
  }
}

// Reads the display number Xvfb writes once it accepts connections.
int readDisplayNumber(int fd, double seconds) {
  std::string text;
  pollfd waiting = {fd, POLLIN, 0};
  // The number may arrive in pieces, so bytes are gathered up to the newline; "99\n" gives 99. The
  // time limit starts again for each piece. A server that exits without writing ends the pipe,
  // read returns 0 and the result is -1.
  while (poll(&waiting, 1, static_cast<int>(seconds * 1000)) > 0) {
    char buffer[32];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.find('\n') != std::string::npos) return std::atoi(text.c_str());
  }
  return -1;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
  int numberPipe[2];
  if (pipe(numberPipe) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(numberPipe[0]);
    redirect(0, "/dev/null", O_RDONLY);
    redirect(1, "/dev/null", O_WRONLY);
    redirect(2, "/dev/null", O_WRONLY);
    const std::string fd = std::to_string(numberPipe[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // With -displayfd the server picks a free display number itself and writes it to the pipe.
    // With -noreset it keeps its state when the last client disconnects.
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
          "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit leaves the stdio buffers and exit handlers copied from
    // the parent alone.
    _exit(127);
  }
  // The parent's copy of the write end must be closed before reading, or the pipe would never
  // report its end if the server died, and the read would wait out the whole minute.
  close(numberPipe[1]);
  if (pid_ > 0) number_ = readDisplayNumber(numberPipe[0], 60.0);
  close(numberPipe[0]);
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status;
  // waitpid returns 0 while the child still runs, so this allows about two seconds (200 times 10
  // ms). Once the child is reaped, the next waitpid returns -1 instead of 0, and SIGKILL is not
  // sent to a process id that is no longer ours.
  for (int tries = 0; tries < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++tries) usleep(10000);
  if (waitpid(pid_, &status, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
}

RunningProgram::RunningProgram(const std::string& binary, const VirtualDisplay& display,
                               const std::vector<std::string>& extraEnvironment)
    : RunningProgram(std::vector<std::string>{binary}, display, extraEnvironment) {}

RunningProgram::RunningProgram(const std::vector<std::string>& command,
                               const VirtualDisplay& display,
                               const std::vector<std::string>& extraEnvironment) {
  folder_ = temporaryFolder();
  outPath_ = folder_ + "/stdout";
  errPath_ = folder_ + "/stderr";
  std::vector<std::string> additions = {"DISPLAY=" + display.name()};
  additions.insert(additions.end(), extraEnvironment.begin(), extraEnvironment.end());
  // Built before the fork, so that the child only has to redirect its descriptors and execute.
  const std::vector<std::string> environment = childEnvironment(additions);

  pid_ = fork();
  if (pid_ == 0) {
    redirect(0, "/dev/null", O_RDONLY);
    redirect(1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    redirect(2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    execute(command, environment);
  }
}

RunningProgram::~RunningProgram() {
  // hasExited also reaps a child that has ended, so only one still running is killed. The files go
  // before the folder because rmdir removes only empty folders.
  if (pid_ > 0 && !hasExited()) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
  rmdir(folder_.c_str());
}

// An exit with code 3 gives status 3 and signal 0; a death by SIGSEGV gives status -1 and that
// signal's number.
void RunningProgram::collect(int waitStatus) {
  ended_ = true;
  status_ = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  signal_ = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
}

bool RunningProgram::hasExited() {
  // A child's status can be collected only once, so the answer is remembered. A program that was
  // never started counts as exited.
  if (ended_ || pid_ <= 0) return true;
  int status;
  if (waitpid(pid_, &status, WNOHANG) == pid_) collect(status);
  return ended_;
}

bool RunningProgram::waitForExit(double seconds) {
  return waitUntil([this] { return hasExited(); }, seconds);
}

// Read afresh on each call, so while the program runs this shows only what it has flushed so far.
std::string RunningProgram::standardOutput() const { return readWhole(outPath_); }
std::string RunningProgram::standardError() const { return readWhole(errPath_); }

void RunningProgram::signal(int number) const {
  // After the child is reaped the system may give its id to another process, hence the check on
  // ended_. Until then the id stays reserved, even if the child has already died.
  if (pid_ > 0 && !ended_) kill(pid_, number);
}

bool Picture::savePng(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = at(x, y);
      // Each cast keeps the low eight bits: 0x123456 becomes the bytes 0x12, 0x34, 0x56.
      row[x * 3] = static_cast<png_byte>(pixel >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(pixel >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(pixel);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  return std::fclose(file) == 0;
}

namespace {

// Requests the server refuses (a window of size 0, a window already gone)
// are answered with an error event; the tests look at what follows instead.
int ignoreProtocolError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XClient::XClient(const VirtualDisplay& display) {
  // Xlib's default handler ends the process on a protocol error. The handler is shared by the
  // whole process, not kept per connection.
  XSetErrorHandler(ignoreProtocolError);
  if (display.running()) display_ = XOpenDisplay(display.name().c_str());
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::vector<unsigned long> XClient::topLevelWindows() {
  Window root;
  Window parent;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<unsigned long> windows;
  // The root's children come in stacking order, bottom first. They are the program's own windows
  // as long as no window manager puts frames around them.
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    windows.assign(children, children + count);
    XFree(children);
  }
  return windows;
}

std::string XClient::title(unsigned long window) {
  char* name = nullptr;
  std::string text;
  if (XFetchName(display_, window, &name) && name != nullptr) text = name;
  if (name != nullptr) XFree(name);
  return text;
}

WindowGeometry XClient::geometry(unsigned long window) {
  XWindowAttributes attributes;
  // A window can vanish between being listed and being asked about; it then counts as unmapped and
  // of size 0.
  if (!XGetWindowAttributes(display_, window, &attributes)) return {0, 0, 0, 0, false};
  int x = 0;
  int y = 0;
  Window child;
  // The attributes give a position relative to the parent, so the window's own origin is
  // translated to root coordinates.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height, attributes.map_state == IsViewable};
}

unsigned long XClient::waitForWindow(const std::string& wanted, double seconds) {
  unsigned long found = 0;
  waitUntil(
      [&] {
        // The last match wins, which is the topmost window. 0 is never a window's id, so it can
        // stand for none found in time.
        for (unsigned long window : topLevelWindows())
          if (title(window) == wanted && geometry(window).mapped) found = window;
        return found != 0;
      },
      seconds);
  return found;
}

bool XClient::windowExists(unsigned long window) {
  for (unsigned long known : topLevelWindows())
    if (known == window) return true;
  return false;
}

Picture XClient::capture(unsigned long window) {
  Picture picture;
  const WindowGeometry area = geometry(window);
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned int>(area.width),
                            static_cast<unsigned int>(area.height), AllPlanes, ZPixmap);
  // The server refuses to read a window that is gone or not viewable; the picture then stays
  // empty.
  if (image == nullptr) return picture;
  picture.width = area.width;
  picture.height = area.height;
  picture.pixels.resize(static_cast<std::size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Shifts the channel down by the zero bits below its mask: for mask 0xFF0000 the shift is
      // 16, and pixel 0x123456 gives 0x12. Pixels thus end up as 0xRRGGBB whatever the server's
      // channel order, given channels of eight bits.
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

void XClient::pressKey(unsigned long window, unsigned long keysym) {
  // Fake key events go to the window with the focus, as real ones do, so the focus must be set
  // first. No modifier is pressed: the keysym of a capital letter arrives as the small one.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  XTestFakeKeyEvent(display_, code, True, 0);
  XTestFakeKeyEvent(display_, code, False, 0);
  XSync(display_, False);
}

// Sends the message a window manager sends for its close button, leaving the program to close
// itself. With an empty event mask it goes to the client that created the window.
void XClient::requestClose(unsigned long window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void XClient::resize(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  // Waits until the server has handled the request, not until the program has redrawn.
  XSync(display_, False);
}

void XClient::sync() { XSync(display_, False); }
