// The program's one X connection, to the display DISPLAY names, with the
// checks that keep the X library from blocking or failing in words of its
// own: an XAUTHORITY that is no regular file, a server that does not
// answer, one that resets as it is asked, a screen number it does not have.
// The failures name the display as the user gave it.
#pragma once

#include "platform/policy/window_failure.h"

namespace xlib_egl {

struct XlibWindow;

// Connects, installs the backend's handlers of the connection's faults and
// interns the atoms; nothing, or the failure.
MaybeWindowFailure connectToDisplay(XlibWindow& x);

}  // namespace xlib_egl
