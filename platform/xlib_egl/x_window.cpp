#include "platform/xlib_egl/x_window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xutil.h>

#include "platform/policy/descriptor_shortage.h"
#include "platform/policy/error_capture.h"
#include "platform/policy/printable_text.h"
#include "platform/xlib_egl/display_connection.h"
#include "platform/xlib_egl/display_name.h"
#include "platform/xlib_egl/refresh_rate.h"
#include "platform/xlib_egl/window_identity.h"
#include "platform/xlib_egl/x_events.h"
#include "platform/xlib_egl/x_keys.h"
#include "platform/xlib_egl/xlib_window.h"

namespace xlib_egl {

namespace {

// Without alpha: an X window of the screen's own depth, opaque to a
// compositing manager whatever the frames' alpha.
constexpr egl::Platform x11Platform = {.platform = EGL_PLATFORM_X11_KHR,
                                       .extension = "EGL_KHR_platform_x11",
                                       .otherExtension = "EGL_EXT_platform_x11",
                                       .name = "X11",
                                       .preferredAlpha = 0};

// The GL's failure on this display, in its words and what the libraries
// below said meanwhile (Mesa's reason for a display it cannot draw on), or
// the shortage of descriptors behind it.
WindowFailure onTheDisplay(const XlibWindow& x, WindowFailure failure, const StandardErrorCapture& words) {
  const std::string shortage = descriptorShortage();
  if (!shortage.empty()) return windowFailure(WindowFailureKind::outOfResources, shortage);
  failure.details = "the X display " + quotedDisplay(x.displayName) + ": " + failure.details;
  const std::string said = words.firstLine();
  if (!said.empty()) failure.details += " (" + printableText(said) + ")";
  return failure;
}

MaybeWindowFailure openTheGl(XlibWindow& x, unsigned int displayMode, WindowGl& gl) {
  StandardErrorCapture words;
  MaybeWindowFailure failure = egl::openWindowGl(x.gl, x11Platform, x.display, displayMode, gl);
  if (failure) return onTheDisplay(x, *failure, words);
  words.release();
  return {};
}

XVisualInfo* visualOfTheGl(XlibWindow& x) {
  XVisualInfo wanted = {};
  wanted.visualid = static_cast<VisualID>(egl::nativeVisualOf(x.gl));
  wanted.screen = screenOf(x);
  int count = 0;
  return XGetVisualInfo(x.display, VisualIDMask | VisualScreenMask, &wanted, &count);
}

// Of the visual the GL draws in, with a colormap of its own, which a visual
// other than the root's needs (as it needs a border pixel).
MaybeWindowFailure createWindow(XlibWindow& x, const WindowRequest& request) {
  XVisualInfo* visual = visualOfTheGl(x);
  if (visual == nullptr)
    return windowFailure(WindowFailureKind::noVisual, "the X display " + quotedDisplay(x.displayName) +
                                                          " has no visual for EGL's configuration");
  x.colormap = XCreateColormap(x.display, rootOf(x), visual->visual, AllocNone);
  XSetWindowAttributes attributes = {};
  attributes.colormap = x.colormap;
  attributes.border_pixel = 0;
  attributes.event_mask = listenedEvents();
  x.place = {request.x, request.y, request.width, request.height};
  x.windowed = x.place;
  x.parent = rootOf(x);
  x.window = XCreateWindow(x.display, rootOf(x), request.x, request.y, static_cast<unsigned int>(request.width),
                           static_cast<unsigned int>(request.height), 0, visual->depth, InputOutput, visual->visual,
                           CWColormap | CWBorderPixel | CWEventMask, &attributes);
  XFree(visual);
  return {};
}

MaybeWindowFailure makeTheSurface(XlibWindow& x) {
  StandardErrorCapture words;
  MaybeWindowFailure failure = egl::makeWindowSurface(x.gl, &x.window);
  if (failure) return onTheDisplay(x, *failure, words);
  words.release();
  egl::setSwapInterval(x.gl, swapIntervalForRefresh(x));
  return {};
}

// A request refused while the window was made (by a server short of
// memory, say) leaves no window to draw in.
MaybeWindowFailure refusalWhileMade(XlibWindow& x) {
  XSync(x.display, False);
  if (!x.faults.refused) return {};
  return windowFailure(WindowFailureKind::noContext, "the X display " + quotedDisplay(x.displayName) +
                                                         " refused a request as the window was made: " +
                                                         x.faults.refusal);
}

}  // namespace

MaybeWindowFailure makeXWindow(XlibWindow& x, const WindowRequest& request, const char* title, WindowGl& gl) {
  if (MaybeWindowFailure failure = openTheGl(x, request.displayMode, gl)) return failure;
  if (MaybeWindowFailure failure = createWindow(x, request)) return failure;
  giveWindowItsIdentity(x, request, title);
  detectKeyRepeats(x);
  if (MaybeWindowFailure failure = makeTheSurface(x)) return failure;
  XMapWindow(x.display, x.window);
  if (MaybeWindowFailure failure = refusalWhileMade(x)) return failure;
  x.heard.push_back(reshapeEvent(request.width, request.height));
  return {};
}

void destroyXWindow(XlibWindow& x) {
  egl::closeWindowGl(x.gl);
  if (x.window != 0) XDestroyWindow(x.display, x.window);
  if (x.colormap != 0) XFreeColormap(x.display, x.colormap);
  x.window = 0;
  x.colormap = 0;
}

}  // namespace xlib_egl
