#include "platform/wayland/egl_window.h"

#include <EGL/eglext.h>
#include <wayland-egl.h>

#include "platform/wayland/wayland_window.h"

namespace wayland {

namespace {

// With 8 bits of alpha: the program writes alpha 1 everywhere, the surface
// says it is opaque (window_size.cpp), and weston 10's pixman renderer
// shows Mesa's buffers without alpha as white.
constexpr egl::Platform waylandPlatform = {.platform = EGL_PLATFORM_WAYLAND_KHR,
                                           .extension = "EGL_KHR_platform_wayland",
                                           .otherExtension = "EGL_EXT_platform_wayland",
                                           .name = "Wayland",
                                           .preferredAlpha = 8};

}  // namespace

MaybeWindowFailure openEgl(WaylandWindow& w, unsigned int displayMode, WindowGl& gl) {
  return egl::openWindowGl(w.egl.gl, waylandPlatform, w.compositor.display, displayMode, gl);
}

MaybeWindowFailure makeEglSurface(WaylandWindow& w, int width, int height) {
  EglWindow& egl = w.egl;
  egl.window = wl_egl_window_create(w.surface, width, height);
  if (egl.window == nullptr) return windowFailure(WindowFailureKind::outOfResources, "wayland-egl has no memory");
  if (MaybeWindowFailure failure = egl::makeWindowSurface(egl.gl, egl.window)) return failure;
  egl::setSwapInterval(egl.gl, 0);
  return {};
}

bool resizeEglWindow(EglWindow& egl, int width, int height) {
  if (egl.window == nullptr) return false;
  wl_egl_window_resize(egl.window, width, height, 0, 0);
  return true;
}

bool swapEglBuffers(EglWindow& egl) { return egl::swapWindowBuffers(egl.gl); }

void closeEgl(EglWindow& egl) {
  egl::closeWindowGl(egl.gl);
  if (egl.window != nullptr) wl_egl_window_destroy(egl.window);
  egl = {};
}

}  // namespace wayland
