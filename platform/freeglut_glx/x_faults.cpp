#include "platform/freeglut_glx/x_faults.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/freeglut_glx/error_capture.h"

namespace {

bool lost = false;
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
  if (lost) return 0;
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

// Whether the watched window is gone: a refused request that names it is
// that, whatever the error (the GL library's own, for its drawable).
bool watchedWindowIsGone() {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr || watchedWindow == 0) return false;
  windowMissing = false;
  XErrorHandler previous = XSetErrorHandler(onMissingWindow);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, watchedWindow, &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  return windowMissing;
}

}  // namespace

void watchForXFaults(void (*whenRefused)()) {
  endSoon = whenRefused;
  XSetIOErrorHandler(onConnectionLost);
  XSetErrorHandler(onRefusedRequest);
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
  if (watchedWindowIsGone())
    std::fputs("plenara: the window was destroyed by another program\n", stderr);
  else
    std::fprintf(stderr, "plenara: the X server refused a request of the program: %s\n", refusal);
  std::exit(EXIT_FAILURE);
}
