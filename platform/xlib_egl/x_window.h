// The window: its GL through EGL on the X11 platform (platform/egl/), made
// first, so that a display without a usable GL shows no window at all;
// then an X window of the visual the GL's configuration needs, at the
// place and size asked for, with its identity, mapped, and the GL's
// surface over it, current.
#pragma once

#include "platform/policy/window_system.h"

namespace xlib_egl {

struct XlibWindow;

MaybeWindowFailure makeXWindow(XlibWindow& x, const WindowRequest& request, const char* title, WindowGl& gl);
// Lets go of the GL and the window, as far as they were made.
void destroyXWindow(XlibWindow& x);

}  // namespace xlib_egl
