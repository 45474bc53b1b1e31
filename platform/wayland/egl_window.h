// The window's GL through EGL on the Wayland platform: desktop OpenGL
// where the EGL offers it, otherwise OpenGL ES 3; a window surface of
// wayland-egl over the window's wl_surface. The swap interval is 0, so
// that a swap never waits on a compositor that holds the frames back
// (frame_callback.h keeps the window from drawing then).
#pragma once

#include <string>

#include "platform/policy/window_system.h"

struct wl_display;
struct wl_surface;

namespace wayland {

// Opens EGL on the display and makes a context with the buffers the
// display mode asks for; empty, or the failure.
std::string openEgl(wl_display* display, unsigned int displayMode, WindowGl& gl);
// The surface over `surface`, `width` x `height` pixels, with the context
// current on it; empty, or the failure.
std::string makeEglSurface(wl_surface* surface, int width, int height);
// Gives the next frame's buffer that size; false before there is a surface.
bool resizeEglWindow(int width, int height);
// Shows the frame drawn; false when EGL could not.
bool swapEglBuffers();
void closeEgl();

}  // namespace wayland
