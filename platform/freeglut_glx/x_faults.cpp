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

#include "platform/policy/error_capture.h"
#include "platform/policy/printable_text.h"
#include "platform/policy/window_policy.h"

namespace {

bool lost = false;     // a fault was met: nothing touches the connection again
bool refused = false;  // ...and it was a refused request, not the connection's end
bool starting = false;
unsigned long watchedWindow = 0;
char refusal[320] = {};  // the first refused request, in the X library's words

// The process ends at once: on the way out through exit, the X and GL
// libraries' own teardown would read from the dead connection and have the
// X library say more. What the program wrote is out already.
int onConnectionLost(Display* display) {
  const std::string line = lostConnectionLine(DisplayString(display));
  endForLostWindow(lost ? "" : line.c_str());
}

// Later faults (the GL library's, say, as it lets go of a window that is
// gone) are the first one's consequences: they change nothing.
int onRefusedRequest(Display* display, XErrorEvent* error) {
  if (lost || starting) return 0;
  lost = true;
  refused = true;
  char text[160] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::snprintf(refusal, sizeof refusal, "%s (request %d.%d)", text, error->request_code, error->minor_code);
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
  if (watchedConnection >= 0 && hasHungUp(watchedConnection)) endForLostWindowFromSignal(lostLine);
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

std::string lostConnectionLine(const char* displayName) {
  return "plenara: the X server closed the connection (" + printableText(displayName) + ")\n";
}

void watchForXFaults() {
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
  std::snprintf(lostLine, sizeof lostLine, "%s", lostConnectionLine(displayName != nullptr ? displayName : "").c_str());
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

bool xRequestWasRefused() { return refused; }

std::string refusedRequestLine() {
  // A refused request that names the watched window is its loss, whatever
  // the error (the GL library's own, for its drawable).
  Display* display = glXGetCurrentDisplay();
  if (display != nullptr && watchedWindow != 0 && !xWindowExists(display, watchedWindow))
    return "plenara: the window was destroyed by another program\n";
  return std::string("plenara: the X server refused a request of the program: ") + refusal + "\n";
}
