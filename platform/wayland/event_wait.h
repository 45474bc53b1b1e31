// The events of the window, as the compositor's are dispatched: put on a
// queue of the window system's own from inside the dispatch, and handed to
// the policy when it takes them.
#pragma once

#include "platform/policy/window_system.h"

namespace wayland {

struct WaylandWindow;

void queueEvent(WaylandWindow& w, const WindowEvent& event);
// Dispatches what the compositor has sent and puts the window's events on
// `events`. With `wait`, first waits on the connection until an event of
// the window, a due key repeat or a frame callback comes, sleeping in poll
// meanwhile.
void takeWaylandEvents(WaylandWindow& w, WindowEvents& events, bool wait);

}  // namespace wayland
