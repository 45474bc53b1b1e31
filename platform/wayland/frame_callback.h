// The compositor's frame callbacks: one asked for with each frame, and
// sent when it is a good time to draw the next, which is never while
// nobody can see the surface. Until it comes, the window draws nothing, so
// that no swap waits on a compositor that holds the buffers back.
#pragma once

struct wl_surface;

namespace wayland {

// Asks for the callback of the frame about to be committed.
void askForFrameCallback(wl_surface* surface);
// Whether a frame's callback has not come yet.
bool frameCallbackAwaited();
// How many callbacks have come, to tell that one came meanwhile.
unsigned long frameCallbacksCome();
void stopFrameCallbacks();

}  // namespace wayland
