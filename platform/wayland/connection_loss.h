// The connection to the compositor, once it has failed: the program's one
// line says how, and nothing touches the connection after it.
#pragma once

#include <string>

#include "platform/policy/window_failure.h"

namespace wayland {

struct WaylandWindow;

// Whether the connection has failed; the first time it is seen, a `lost`
// event goes on the queue.
bool connectionIsLost(WaylandWindow& w);
// The one line: the compositor closed the connection, refused a request, or
// the program ran out of descriptors for it.
std::string connectionLossLine(const WaylandWindow& w);
// The same as the failure of a window still being made.
WindowFailure connectionLossFailure(const WaylandWindow& w);

}  // namespace wayland
