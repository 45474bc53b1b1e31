/*
 * Checks over GLX whether an OpenGL window could be made on the X display, and swaps buffers for
 * whatever context is current. The probe opens a connection of its own and closes it before it
 * returns, so it shares nothing with the one connectToDisplay hands out, which the caller gives
 * back through disconnectFromDisplay. The two swap functions keep no state: they ask GLX for the
 * calling thread's current display and drawable, and do nothing until a context has been made
 * current there.
 */
#include "platform/tinygl/display_probe.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstring>

#include "platform/tinygl/tinygl.h"

namespace {

constexpr unsigned int glutDoubleBit = 2;
constexpr unsigned int glutDepthBit = 16;

// One extension's name may begin another's, so a hit counts only between spaces or the ends of the
// string: "GLX_EXT_swap_control" is not found in a list that holds just
// "GLX_EXT_swap_control_tear".
bool hasExtension(const char* extensions, const char* name) {
  if (extensions == nullptr) return false;
  std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(extensions, name); at != nullptr;
       at = std::strstr(at + length, name)) {
    bool startsWord = at == extensions || at[-1] == ' ';
    bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// A mode of 18 (2 + 16) asks for a double buffer and at least one depth bit. GLX matches the
// double buffer exactly, so without bit 2 only single-buffered configurations count.
bool hasVisual(Display* display, unsigned int displayMode) {
  int attributes[] = {GLX_RENDER_TYPE,  GLX_RGBA_BIT,
                      GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                      GLX_DOUBLEBUFFER,  (displayMode & glutDoubleBit) ? True : False,
                      GLX_DEPTH_SIZE,    (displayMode & glutDepthBit) ? 1 : 0,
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

// Null means that no problem was found.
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

// An interval of 1 makes a swap wait for one refresh. The extension list is asked before the
// address, since glXGetProcAddressARB may return an address for a function the display does not
// support. A null address falls through to the next extension.
void syncSwapsToRefresh() {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (display == nullptr || drawable == None) return;
  const char* extensions =
      glXQueryExtensionsString(display, DefaultScreen(display));
  auto procedure = [](const char* name) {
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
  };

  if (hasExtension(extensions, "GLX_EXT_swap_control")) {
    if (auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(
            procedure("glXSwapIntervalEXT")))
      return swapInterval(display, drawable, 1);
  }
  if (hasExtension(extensions, "GLX_MESA_swap_control")) {
    if (auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(
            procedure("glXSwapIntervalMESA"))) {
      swapInterval(1);
      return;
    }
  }
  if (hasExtension(extensions, "GLX_SGI_swap_control")) {
    if (auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(
            procedure("glXSwapIntervalSGI")))
      swapInterval(1);
  }
}

void swapCurrentBuffers() {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (display != nullptr && drawable != None) glXSwapBuffers(display, drawable);
}
