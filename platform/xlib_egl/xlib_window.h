// The state of the X11 window system, in one object that the window policy
// owns (window_system.h): the program's one X connection, the atoms it
// speaks, the window and its GL through EGL, where the window is and what
// can be seen of it, and what the dispatch has heard. Each part's
// procedures take the whole, as an event may touch any of it.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/egl/egl_gl.h"
#include "platform/policy/window_system.h"
#include "platform/xlib_egl/x_atoms.h"
#include "platform/xlib_egl/x_faults.h"

namespace xlib_egl {

// A window's top left corner in the root window's coordinates, and its size.
struct Place {
  int x = 0, y = 0;
  int width = 0, height = 0;
};

struct XlibWindow final : WindowSystemState {
  Display* display = nullptr;
  std::string displayName;  // DISPLAY as the user gave it
  XFaults faults;
  Atoms atoms;
  egl::Gl gl;
  Window window = 0;
  Colormap colormap = 0;
  Window parent = 0;  // the root window, or a window manager's frame
  Place place;        // where the window is, as the server last told
  Place windowed;     // the last place that did not fill the screen: F11 gives it back
  WindowVisibility visibility;
  unsigned int heldFullScreenKey = 0;  // F11's key code while it is held, so that its repeats do nothing
  WindowEvents heard;                  // what the dispatch heard, for the policy to take

  // Lets go of the GL and the window, then of the connection.
  ~XlibWindow() override;
};

inline int screenOf(const XlibWindow& x) { return DefaultScreen(x.display); }
inline Window rootOf(const XlibWindow& x) { return RootWindow(x.display, screenOf(x)); }

}  // namespace xlib_egl
