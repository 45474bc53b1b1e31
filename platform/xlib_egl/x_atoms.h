// The atoms of the properties and messages the window speaks, interned
// once, in one round trip, as the connection is made.
#pragma once

#include <X11/Xlib.h>

namespace xlib_egl {

struct Atoms {
  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
  Atom utf8String = 0;
  Atom netWmName = 0;
  Atom netWmIconName = 0;
  Atom netWmIcon = 0;
  Atom netWmPid = 0;
  Atom netWmState = 0;
  Atom netWmStateFullScreen = 0;
  Atom netSupported = 0;
  Atom netSupportingWmCheck = 0;
};

Atoms internAtoms(Display* display);

}  // namespace xlib_egl
