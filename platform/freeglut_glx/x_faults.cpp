#include "platform/freeglut_glx/x_faults.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/freeglut_glx/error_capture.h"

namespace {

bool lost = false;
bool starting = false;
unsigned long watchedWindow = 0;
void (*endSoon)() = nullptr;
char refusal[320] = {};  // the first refused request, in the X library's words

// The process ends at once: on the way out through exit, the X and GL
// libraries' own teardown would read from the dead connection and have the
// X library say more. What the program wrote is out already.
int onConnectionLost(Display* display) {
  endStandardErrorCapture();
  if (!lost) std::fprintf(stderr, "plenara: the X server closed the connection (%s)\n", DisplayString(display));
  lost = true;
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(EXIT_FAILURE);
}

// Later faults (the GL library's, say, as it lets go of a window that is
// gone) are the first one's consequences: they change nothing.
int onRefusedRequest(Display* display, XErrorEvent* error) {
  if (lost || starting) return 0;
  lost = true;
  char text[160] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::snprintf(refusal, sizeof refusal, "%s (request %d.%d)", text, error->request_code, error->minor_code);
  if (endSoon != nullptr) endSoon();
  return 0;
}

bool windowMissing = false;
int onMissingWindow(Display*, XErrorEvent* error) {
  windowMissing = windowMissing || error->error_code == BadWindow;
  return 0;
}

// The watched connection, and the line its loss is told in, made ready
// beforehand: a signal handler can only write it out.
int watchedConnection = -1;
char lostLine[192] = {};
struct sigaction faultActions[2];
constexpr int faults[] = {SIGSEGV, SIGBUS};

// The server's end is closed: the socket reads as ended, or is shut.
bool hasHungUp(int fd) {
  pollfd state = {fd, POLLIN | POLLRDHUP, 0};
  if (poll(&state, 1, 0) <= 0) return false;
  if ((state.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0) return true;
  char next;
  return recv(fd, &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void onFault(int signal) {
  if (watchedConnection >= 0 && hasHungUp(watchedConnection)) {
    const int err = realStandardError();
    (void)!write(err, lostLine, std::strlen(lostLine));
    _exit(EXIT_FAILURE);
  }
  // Not the connection's doing: the fault happens again on return, and
  // ends the program as it would have without this handler.
  for (std::size_t i = 0; i < std::size(faults); ++i)
    if (faults[i] == signal) sigaction(signal, &faultActions[i], nullptr);
}

void catchFaults() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  struct sigaction action = {};
  action.sa_handler = onFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  for (std::size_t i = 0; i < std::size(faults); ++i) sigaction(faults[i], &action, &faultActions[i]);
}

}  // namespace

void watchForXFaults(void (*whenRefused)()) {
  endSoon = whenRefused;
  XSetIOErrorHandler(onConnectionLost);
  XSetErrorHandler(onRefusedRequest);
  catchFaults();
}

bool xWindowExists(Display* display, unsigned long window) {
  windowMissing = false;
  XErrorHandler previous = XSetErrorHandler(onMissingWindow);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  return !windowMissing;
}

void startingWindowSystem(bool isStarting) { starting = isStarting; }

void watchConnection(int fd, const char* displayName) {
  std::snprintf(lostLine, sizeof lostLine, "plenara: the X server closed the connection (%s)\n",
                displayName != nullptr ? displayName : "");
  watchedConnection = fd;
}

void watchWindow(unsigned long window) { watchedWindow = window; }

void checkWatchedWindow() {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr || watchedWindow == 0 || lost) return;
  XWindowAttributes attributes;
  XGetWindowAttributes(display, watchedWindow, &attributes);
}

bool xConnectionIsLost() { return lost; }

void endAfterXFault() {
  // A refused request that names the watched window is its loss, whatever
  // the error (the GL library's own, for its drawable).
  Display* display = glXGetCurrentDisplay();
  if (display != nullptr && watchedWindow != 0 && !xWindowExists(display, watchedWindow))
    std::fputs("plenara: the window was destroyed by another program\n", stderr);
  else
    std::fprintf(stderr, "plenara: the X server refused a request of the program: %s\n", refusal);
  std::exit(EXIT_FAILURE);
}
