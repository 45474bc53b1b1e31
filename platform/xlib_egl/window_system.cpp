// The X11 window system on Xlib and EGL: the primitives the window policy
// runs the program's window on. Nothing here runs before `connect`: the
// module is loaded before the program's main, where there may be no
// display at all.
#include "platform/policy/window_system.h"

#include "platform/xlib_egl/display_connection.h"
#include "platform/xlib_egl/full_screen.h"
#include "platform/xlib_egl/window_identity.h"
#include "platform/xlib_egl/x_events.h"
#include "platform/xlib_egl/x_window.h"
#include "platform/xlib_egl/xlib_window.h"

namespace xlib_egl {

// A lost connection never comes here: its handler has ended the program.
// The handlers stay until the connection is closed, which may be where the
// server is found gone.
XlibWindow::~XlibWindow() {
  if (display != nullptr) {
    destroyXWindow(*this);
    XCloseDisplay(display);
  }
  stopWatchingForXFaults(*this);
}

namespace {

XlibWindow& xOf(WindowSystemState& state) { return static_cast<XlibWindow&>(state); }

std::unique_ptr<WindowSystemState> newState() { return std::make_unique<XlibWindow>(); }

MaybeWindowFailure connect(WindowSystemState& state, const WindowRequest&) { return connectToDisplay(xOf(state)); }

MaybeWindowFailure makeWindow(WindowSystemState& state, const WindowRequest& request, const char* title,
                              WindowGl& gl) {
  return makeXWindow(xOf(state), request, title, gl);
}

void takeEvents(WindowSystemState& state, WindowEvents& events, bool wait) { takeXEvents(xOf(state), events, wait); }

bool readyForFrame(WindowSystemState&) { return true; }

// After a refused request, or on a connection that has hung up, nothing
// more is asked of the server: the next events end the program with its
// line.
void swapBuffers(WindowSystemState& state) {
  XlibWindow& x = xOf(state);
  if (x.faults.refused || x.faults.hungUp) return;
  if (connectionHasHungUp(x))
    x.heard.push_back(lostEvent(x.faults.lostLine));
  else
    egl::swapWindowBuffers(x.gl);
}

void toggleFullScreen(WindowSystemState& state) {
  XlibWindow& x = xOf(state);
  if (!x.faults.refused && !x.faults.hungUp) toggleWindowFullScreen(x);
}

void limitWindowSize(WindowSystemState& state, int largestWidth, int largestHeight) {
  XlibWindow& x = xOf(state);
  if (!x.faults.refused && !x.faults.hungUp) limitWindowSizeHints(x, largestWidth, largestHeight);
}

}  // namespace

extern const WindowSystem windowSystem = {.name = "x11",
                                          .pacing = FramePacing::atSwap,
                                          .glInProcess = true,
                                          .newState = &newState,
                                          .connect = &connect,
                                          .makeWindow = &makeWindow,
                                          .takeEvents = &takeEvents,
                                          .readyForFrame = &readyForFrame,
                                          .swapBuffers = &swapBuffers,
                                          .toggleFullScreen = &toggleFullScreen,
                                          .limitWindowSize = &limitWindowSize,
                                          .handOverTurns = nullptr};

}  // namespace xlib_egl
