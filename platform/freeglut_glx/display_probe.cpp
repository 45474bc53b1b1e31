#include "platform/freeglut_glx/display_probe.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "platform/tinygl/tinygl.h"

namespace {

bool hasVisual(Display* display, unsigned int displayMode) {
  int attributes[] = {GLX_RENDER_TYPE,  GLX_RGBA_BIT,
                      GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                      GLX_DOUBLEBUFFER,  (displayMode & GLUT_DOUBLE) ? True : False,
                      GLX_DEPTH_SIZE,    (displayMode & GLUT_DEPTH) ? 1 : 0,
                      None};
  int count = 0;
  GLXFBConfig* configs =
      glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  if (configs != nullptr) XFree(configs);
  return count > 0;
}

}  // namespace

Display* connectToDisplay() { return XOpenDisplay(nullptr); }

void disconnectFromDisplay(Display* display) {
  if (display != nullptr) XCloseDisplay(display);
}

const char* windowSystemProblem(unsigned int displayMode) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return tinyGlNoDisplay;
  const char* problem = nullptr;
  int errorBase = 0;
  int eventBase = 0;
  if (!glXQueryExtension(display, &errorBase, &eventBase)) {
    problem = "the X display has no OpenGL (GLX) support";
  } else if (!hasVisual(display, displayMode)) {
    problem = "the X display offers no OpenGL visual with the double buffer "
              "and depth buffer the program needs";
  }
  XCloseDisplay(display);
  return problem;
}
