// The least a program does to show the same window on X as the library
// does, on Xlib and EGL: open it, clear it to white, swap once; ESC ends
// it. The start-up benchmark's yardstick.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>

#include "plenara_identity.h"

namespace {

struct Gl {
  EGLDisplay display;
  EGLConfig config;
  EGLContext context;
};

bool openGl(Display* x, Gl& gl) {
  gl.display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x, nullptr);
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
                           EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_NONE};
  EGLint count = 0;
  if (!eglInitialize(gl.display, nullptr, nullptr) || !eglChooseConfig(gl.display, wanted, &gl.config, 1, &count) ||
      count == 0 || !eglBindAPI(EGL_OPENGL_API))
    return false;
  gl.context = eglCreateContext(gl.display, gl.config, EGL_NO_CONTEXT, nullptr);
  return gl.context != EGL_NO_CONTEXT;
}

Window openWindow(Display* x, const Gl& gl) {
  EGLint visualId = 0;
  eglGetConfigAttrib(gl.display, gl.config, EGL_NATIVE_VISUAL_ID, &visualId);
  XVisualInfo wanted = {};
  wanted.visualid = static_cast<VisualID>(visualId);
  int count = 0;
  XVisualInfo* visual = XGetVisualInfo(x, VisualIDMask, &wanted, &count);
  if (visual == nullptr) return None;
  XSetWindowAttributes attributes = {};
  attributes.colormap = XCreateColormap(x, DefaultRootWindow(x), visual->visual, AllocNone);
  attributes.event_mask = ExposureMask | KeyPressMask;
  const Window window = XCreateWindow(x, DefaultRootWindow(x), 0, 0, 640, 480, 0, visual->depth, InputOutput,
                                      visual->visual, CWColormap | CWBorderPixel | CWEventMask, &attributes);
  XFree(visual);
  XStoreName(x, window, plenaraTitle);
  XMapWindow(x, window);
  return window;
}

}  // namespace

int main() {
  Display* x = XOpenDisplay(nullptr);
  Gl gl = {};
  if (x == nullptr || !openGl(x, gl)) return std::fprintf(stderr, "no display with EGL\n"), 1;
  Window window = openWindow(x, gl);
  const EGLSurface surface = eglCreatePlatformWindowSurface(gl.display, gl.config, &window, nullptr);
  if (window == None || !eglMakeCurrent(gl.display, surface, surface, gl.context))
    return std::fprintf(stderr, "no window\n"), 1;
  for (XEvent event;;) {
    XNextEvent(x, &event);
    if (event.type == Expose) {
      glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      eglSwapBuffers(gl.display, surface);
    }
    if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape) return 0;
  }
}
