// Preloaded into the real program: a GL that finds no framebuffer
// configuration, GLX's or EGL's, as on a display without a usable visual.
// Every backend over Mesa chooses its configuration through one of them.
#include <EGL/egl.h>
#include <GL/glx.h>

extern "C" [[gnu::visibility("default")]] GLXFBConfig* glXChooseFBConfig(Display*, int, const int*,
                                                                        int* count) {
  if (count != nullptr) *count = 0;
  return nullptr;
}

extern "C" [[gnu::visibility("default")]] EGLBoolean eglChooseConfig(EGLDisplay, const EGLint*, EGLConfig*, EGLint,
                                                                     EGLint* count) {
  if (count != nullptr) *count = 0;
  return EGL_TRUE;
}
