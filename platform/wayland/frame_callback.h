// The compositor's frame callbacks: one asked for with each frame, and
// sent when it is a good time to draw the next, which is never while
// nobody can see the surface. Until it comes, the window draws nothing, so
// that no swap waits on a compositor that holds the buffers back.
#pragma once

struct wl_callback;

namespace wayland {

struct WaylandWindow;

struct FrameCallbacks {
  wl_callback* awaited = nullptr;  // the callback of the last frame, until it comes
  unsigned long come = 0;          // how many have come, to tell that one came meanwhile
};

// Asks for the callback of the frame about to be committed.
void askForFrameCallback(WaylandWindow& w);
void stopFrameCallbacks(FrameCallbacks& frames);

}  // namespace wayland
