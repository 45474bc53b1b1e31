// The OpenGL ES 3 backend: the off-screen window of the capture backend,
// with an OpenGL ES 3.0 context instead of the system's OpenGL, so that the
// GL operations go to the fixed-function core. It draws the same frames as
// egl_capture without a fixed-function GL, to show that the core does.
#include "platform/policy/offscreen_window.h"

namespace egl_es3 {

namespace {

constexpr EGLint es3Context[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
constexpr OffscreenApi openGlEs3 = {EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, es3Context, "OpenGL ES 3",
                                    WindowGl::openGlEs3};

MaybeWindowFailure makeWindow(WindowSystemState& state, const WindowRequest&, const char*, WindowGl& gl) {
  return makeOffscreenWindow(state, openGlEs3, gl);
}

}  // namespace

extern const WindowSystem windowSystem = offscreenWindowSystem("egl_es3", &makeWindow);

}  // namespace egl_es3
