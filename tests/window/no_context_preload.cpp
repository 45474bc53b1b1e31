// Preloaded into the real program: an EGL that makes no context, as a
// driver short of what the configuration needs refuses one. Every backend
// over Mesa's EGL makes its context through it.
#include <EGL/egl.h>

extern "C" [[gnu::visibility("default")]] EGLContext eglCreateContext(EGLDisplay, EGLConfig, EGLContext,
                                                                     const EGLint*) {
  return EGL_NO_CONTEXT;
}
