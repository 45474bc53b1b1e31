// XOpenDisplay waits for the server's answer to the connection's setup
// with no time limit of its own: a listener that never answers would hold
// the start for ever. Here it waits until a deadline: past it, a watch of
// the backend's shuts the sockets the X library opened meanwhile, which
// then reads its connection as closed, and XOpenDisplay returns null.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

namespace xlib_egl {

struct TimedOpening {
  Display* display = nullptr;
  bool timedOut = false;  // no answer by the deadline
};

// The connection to the display `name`, or null; nothing of the X library
// is used meanwhile by anyone but this thread.
TimedOpening openDisplayBy(const char* name, std::chrono::steady_clock::time_point deadline);

}  // namespace xlib_egl
