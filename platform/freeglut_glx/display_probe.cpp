#include "platform/freeglut_glx/display_probe.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/policy/error_capture.h"
#include "platform/policy/printable_text.h"
#include "platform/freeglut_glx/x_faults.h"
#include "platform/tinygl/tinygl.h"
#include "platform/policy/window_failure.h"

namespace {

// The display's name as the user gave it, quoted, for the failure texts.
std::string quotedName(Display* display) {
  return "'" + printableText(display != nullptr ? DisplayString(display) : XDisplayName(nullptr)) + "'";
}

// When the process has run out of descriptors, Xlib and Mesa fail with
// words about something else; this names the real cause.
std::string descriptorShortage() {
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return {};
  }
  if (errno != EMFILE) return {};
  struct rlimit limit;
  getrlimit(RLIMIT_NOFILE, &limit);
  return "too many open files (the limit is " + std::to_string(limit.rlim_cur) + ")";
}

GLXFBConfig* matchingConfigs(Display* display, unsigned int displayMode, int& count) {
  int attributes[] = {GLX_RENDER_TYPE,   GLX_RGBA_BIT,
                      GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                      GLX_DOUBLEBUFFER,  (displayMode & tinyglModeDouble) ? True : False,
                      GLX_DEPTH_SIZE,    (displayMode & tinyglModeDepth) ? 1 : 0,
                      None};
  return glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
}

bool protocolErrorSeen;
int noteProtocolError(Display*, XErrorEvent*) {
  protocolErrorSeen = true;
  return 0;
}

// A context made and freed at once: an X server that refuses one (indirect
// rendering turned off, say) answers with an error that Xlib's default
// handler would end the process on.
bool canMakeContext(Display* display, GLXFBConfig config) {
  protocolErrorSeen = false;
  XSync(display, False);
  const auto previous = XSetErrorHandler(noteProtocolError);
  GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  XSync(display, False);
  if (context != nullptr) glXDestroyContext(display, context);
  XSync(display, False);
  XSetErrorHandler(previous);
  return context != nullptr && !protocolErrorSeen;
}

// The X library reads XAUTHORITY's file to its end before it connects: a
// FIFO would block it for ever, a device like /dev/zero would never end. A
// regular file, or none at all, is what it can take.
MaybeWindowFailure authorityProblem() {
  const char* authority = std::getenv("XAUTHORITY");
  struct stat status;
  if (authority == nullptr || *authority == '\0' || stat(authority, &status) != 0 || S_ISREG(status.st_mode))
    return {};
  return windowFailure(WindowFailureKind::refused,
                           "XAUTHORITY names '" + printableText(authority) + "', which is not a regular file");
}

// An X server that resets as its last client leaves hangs up on a client
// whose connection setup it has not answered yet: a start just as another
// program ends meets that, with no word from the server. Once reset, the
// server takes connections again, so such a failure is tried again.
constexpr int connectionAttempts = 3;
constexpr auto pauseBetweenAttempts = std::chrono::milliseconds(50);

Display* openDisplayAcrossAReset(const StandardErrorCapture& xlibWords) {
  for (int attempt = 1;; ++attempt) {
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr || attempt == connectionAttempts || !xlibWords.firstLine().empty()) return display;
    std::this_thread::sleep_for(pauseBetweenAttempts);
  }
}

// A connection to the display named by DISPLAY, or null with why not in
// `failure`; `xlibWords` holds what the X library said as it connected.
Display* connectToDisplay(const StandardErrorCapture& xlibWords, MaybeWindowFailure& failure) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    failure = windowFailure(WindowFailureKind::noDisplay, "DISPLAY is not set");
    return nullptr;
  }
  failure = authorityProblem();
  if (failure) return nullptr;
  Display* display = openDisplayAcrossAReset(xlibWords);
  if (display != nullptr) return display;
  const std::string shortage = descriptorShortage();
  if (!shortage.empty()) {
    failure = windowFailure(WindowFailureKind::outOfResources, shortage);
    return nullptr;
  }
  const std::string refusal = xlibWords.firstLine();
  failure = refusal.empty()
                ? windowFailure(WindowFailureKind::noDisplay, "cannot open display " + quotedName(nullptr))
                : windowFailure(WindowFailureKind::refused,
                                    "the X server at " + quotedName(nullptr) + " says: " + printableText(refusal));
  return nullptr;
}

MaybeWindowFailure glxProblem(Display* display) {
  int errorBase = 0;
  int eventBase = 0;
  if (glXQueryExtension(display, &errorBase, &eventBase)) return {};
  return windowFailure(WindowFailureKind::noOpenGl, "the X display " + quotedName(display) + " has no GLX");
}

MaybeWindowFailure windowProblem(Display* display, unsigned int displayMode) {
  int count = 0;
  GLXFBConfig* configs = matchingConfigs(display, displayMode, count);
  MaybeWindowFailure problem;
  if (configs == nullptr || count == 0 || !canMakeContext(display, configs[0])) {
    const std::string shortage = descriptorShortage();
    if (!shortage.empty())
      problem = windowFailure(WindowFailureKind::outOfResources, shortage);
    else if (configs == nullptr || count == 0)
      problem = windowFailure(WindowFailureKind::noVisual,
                                  "the X display " + quotedName(display) +
                                      " offers no OpenGL visual with the double buffer and "
                                      "depth buffer the program needs");
    else
      problem = windowFailure(WindowFailureKind::noContext, "the X display " + quotedName(display) +
                                                                " could not make an OpenGL context");
  }
  if (configs != nullptr) XFree(configs);
  return problem;
}

// A window manager that has exited leaves its _NET_SUPPORTING_WM_CHECK on
// the root window, naming a window that is gone; freeglut reads that
// window's property as it starts and ends the process on the error. As the
// hints themselves have it, the check window gone means the manager has
// exited, so the stale claim is taken away. Under a grab of the server, so
// that a window manager starting meanwhile keeps its own.
void forgetAnExitedWindowManager(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  XGrabServer(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1 &&
      !xWindowExists(display, *reinterpret_cast<const Window*>(data)))
    XDeleteProperty(display, root, check);
  if (data != nullptr) XFree(data);
  XUngrabServer(display);
  XSync(display, False);
}

}  // namespace

Display* openCheckedDisplay(unsigned int displayMode, MaybeWindowFailure& failure) {
  // What the libraries say on this connection they say again on freeglut's:
  // it is kept for a failure's details and otherwise dropped.
  const StandardErrorCapture words;
  Display* display = connectToDisplay(words, failure);
  if (display == nullptr) return nullptr;
  watchConnection(ConnectionNumber(display), DisplayString(display));
  forgetAnExitedWindowManager(display);
  failure = glxProblem(display);
  if (!failure) failure = windowProblem(display, displayMode);
  if (!failure) return display;
  closeCheckedDisplay(display);
  return nullptr;
}

void closeCheckedDisplay(Display* display) {
  if (display == nullptr) return;
  watchConnection(-1, nullptr);
  XCloseDisplay(display);
}
