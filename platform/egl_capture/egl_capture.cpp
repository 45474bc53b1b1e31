// The capture backend: the off-screen window with a context of the
// system's OpenGL, for pictures of the real program frame by frame. The
// program itself and the shipped library know nothing of it.
#include "platform/policy/offscreen_window.h"

namespace egl_capture {

namespace {

constexpr OffscreenApi systemOpenGl = {EGL_OPENGL_API, EGL_OPENGL_BIT, nullptr, "OpenGL", WindowGl::openGl};

MaybeWindowFailure makeWindow(WindowSystemState& state, const WindowRequest&, const char*, WindowGl& gl) {
  return makeOffscreenWindow(state, systemOpenGl, gl);
}

}  // namespace

extern const WindowSystem windowSystem = offscreenWindowSystem("egl_capture", &makeWindow);

}  // namespace egl_capture
