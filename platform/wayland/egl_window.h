// The window's GL through EGL on the Wayland platform (platform/egl/):
// desktop OpenGL where the EGL offers it, otherwise OpenGL ES 3; a window
// surface of wayland-egl over the window's wl_surface. The swap interval
// is 0, so that a swap never waits on a compositor that holds the frames
// back (frame_callback.h keeps the window from drawing then).
#pragma once

#include "platform/egl/egl_gl.h"
#include "platform/policy/window_system.h"

struct wl_egl_window;

namespace wayland {

struct WaylandWindow;

struct EglWindow {
  egl::Gl gl;
  wl_egl_window* window = nullptr;
};

// Opens EGL on the compositor's display and makes a context with the
// buffers the display mode asks for; nothing, or the failure.
MaybeWindowFailure openEgl(WaylandWindow& w, unsigned int displayMode, WindowGl& gl);
// The surface over the window's, `width` x `height` pixels, with the
// context current on it; nothing, or the failure.
MaybeWindowFailure makeEglSurface(WaylandWindow& w, int width, int height);
// Gives the next frame's buffer that size; false before there is a surface.
bool resizeEglWindow(EglWindow& egl, int width, int height);
// Shows the frame drawn; false when EGL could not.
bool swapEglBuffers(EglWindow& egl);
void closeEgl(EglWindow& egl);

}  // namespace wayland
