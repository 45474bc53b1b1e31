#include "platform/xlib_egl/x_faults.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdio>
#include <iterator>

#include "platform/policy/window_policy.h"
#include "platform/xlib_egl/display_name.h"
#include "platform/xlib_egl/xlib_window.h"

namespace xlib_egl {

namespace {

// The window system's state the handlers report to, while it lives: Xlib's
// handlers carry no data of the backend's.
XlibWindow* watched = nullptr;
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousConnectionHandler = nullptr;

constexpr char anyLostLine[] = "plenara: the X server closed the connection\n";

[[noreturn]] void endForLostConnection() { endForLostWindow(watched != nullptr ? watched->faults.lostLine : anyLostLine); }

// The process ends at once: on the way out through exit, the X and GL
// libraries' own teardown would read from the dead connection and have the
// X library say more.
int onConnectionLost(Display*) { endForLostConnection(); }

#ifdef PLENARA_HAVE_IO_ERROR_EXIT_HANDLER
void onConnectionLostExit(Display*, void*) { endForLostConnection(); }
#endif

// Later refusals (the GL library's, say, as it draws on a window that is
// gone) are the first one's consequences: they change nothing.
int onRefusedRequest(Display* display, XErrorEvent* error) {
  if (watched == nullptr) return 0;
  XFaults& faults = watched->faults;
  if (faults.trapping > 0) {
    faults.trapped = true;
    return 0;
  }
  if (faults.refused) return 0;
  faults.refused = true;
  char text[160] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::snprintf(faults.refusal, sizeof faults.refusal, "%s (request %d.%d)", text, error->request_code,
                error->minor_code);
  return 0;
}

struct sigaction faultActions[2];
constexpr int faultSignals[] = {SIGSEGV, SIGBUS};

// The server's end is closed: the socket reads as ended, or is shut.
bool hasHungUp(int fd) {
  pollfd state = {fd, POLLIN | POLLRDHUP, 0};
  if (poll(&state, 1, 0) <= 0) return false;
  if ((state.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0) return true;
  char next;
  return recv(fd, &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void onFault(int signal) {
  const XlibWindow* x = watched;
  if (x != nullptr && x->faults.connection >= 0 && hasHungUp(x->faults.connection))
    endForLostWindowFromSignal(x->faults.lostLine);
  // Not the connection's doing: the fault happens again on return, and
  // ends the program as it would have without this handler.
  for (std::size_t i = 0; i < std::size(faultSignals); ++i)
    if (faultSignals[i] == signal) sigaction(signal, &faultActions[i], nullptr);
}

void catchFaults() {
  struct sigaction action = {};
  action.sa_handler = onFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  for (std::size_t i = 0; i < std::size(faultSignals); ++i) sigaction(faultSignals[i], &action, &faultActions[i]);
}

void putBackFaultActions() {
  for (std::size_t i = 0; i < std::size(faultSignals); ++i) sigaction(faultSignals[i], &faultActions[i], nullptr);
}

}  // namespace

std::string lostConnectionLine(const std::string& displayName) {
  return "plenara: the X server closed the connection (" + shownDisplayName(displayName) + ")\n";
}

void watchForXFaults(XlibWindow& x) {
  std::snprintf(x.faults.lostLine, sizeof x.faults.lostLine, "%s", lostConnectionLine(x.displayName).c_str());
  watched = &x;
  previousErrorHandler = XSetErrorHandler(onRefusedRequest);
  previousConnectionHandler = XSetIOErrorHandler(onConnectionLost);
  catchFaults();
}

void watchConnection(XlibWindow& x) {
  x.faults.connection = ConnectionNumber(x.display);
#ifdef PLENARA_HAVE_IO_ERROR_EXIT_HANDLER
  XSetIOErrorExitHandler(x.display, onConnectionLostExit, nullptr);
#endif
}

void stopWatchingForXFaults(XlibWindow& x) {
  if (watched != &x) return;
  putBackFaultActions();
  XSetErrorHandler(previousErrorHandler);
  XSetIOErrorHandler(previousConnectionHandler);
  watched = nullptr;
}

bool connectionHasHungUp(XlibWindow& x) {
  x.faults.hungUp = x.faults.hungUp || hasHungUp(x.faults.connection);
  return x.faults.hungUp;
}

void beginTrap(XlibWindow& x) {
  XSync(x.display, False);
  ++x.faults.trapping;
  x.faults.trapped = false;
}

bool endTrapWithoutRefusal(XlibWindow& x) {
  XSync(x.display, False);
  --x.faults.trapping;
  return !x.faults.trapped;
}

bool windowExists(XlibWindow& x, unsigned long window) {
  beginTrap(x);
  XWindowAttributes attributes;
  XGetWindowAttributes(x.display, window, &attributes);
  return endTrapWithoutRefusal(x);
}

std::string refusedRequestLine(XlibWindow& x) {
  if (!windowExists(x, x.window)) return "plenara: the window was destroyed by another program\n";
  return std::string("plenara: the X server refused a request of the program: ") + x.faults.refusal + "\n";
}

}  // namespace xlib_egl
