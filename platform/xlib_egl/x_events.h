// The window's events, as the server sends them: each put on the window
// system's own queue as what it means for the policy (a reshape, a key,
// what can be seen of the window, a close), and handed over when the
// policy takes them.
#pragma once

#include "platform/policy/window_system.h"

namespace xlib_egl {

struct XlibWindow;

// The events the window listens to, chosen as it is made.
long listenedEvents();
// Dispatches what the server has sent and puts the window's events on
// `events`; with `wait`, first waits on the connection until something
// comes, sleeping in poll meanwhile.
void takeXEvents(XlibWindow& x, WindowEvents& events, bool wait);

}  // namespace xlib_egl
