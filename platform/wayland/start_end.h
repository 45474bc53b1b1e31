// The end of the start on Wayland, where its time limit ends
// (start_limit.h), and where a failure of it is named by its cause: the
// libraries below fail with words about something else when the cause lies
// beneath them. EGL "cannot draw" on a connection the compositor closed, or
// on one where it sent a protocol error; EGL finds no platform, and
// libwayland fails the connection, where descriptors ran out.
#pragma once

#include "platform/policy/window_failure.h"

namespace wayland {

struct WaylandWindow;

// After a failure to connect, or after the window is made or failed to be:
// nothing, or the failure by its cause. Once a connection was made, in this
// order: the time up (the compositor did not answer), the descriptors run
// out, the connection failed (closed, refused, or out of descriptors), else
// the step's own.
MaybeWindowFailure endTheStart(WaylandWindow& w, MaybeWindowFailure failure);

}  // namespace wayland
