#include "platform/freeglut_glx/full_screen.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Where the window was before it filled the screen, when no window manager
// does it for us.
struct SavedPlace {
  bool fullScreen = false;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0;
};
SavedPlace savedPlace;

// A window manager that keeps the EWMH hints says so on the root window:
// _NET_SUPPORTING_WM_CHECK names a window of its own, and _NET_SUPPORTED
// lists the full-screen state.
bool windowManagerDoesFullScreen(Display* display) {
  const Window root = DefaultRootWindow(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const bool managed = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                          &after, &data) == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  if (!managed) return false;
  data = nullptr;
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  bool supported = false;
  if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success && type == XA_ATOM) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !supported; ++i) supported = atoms[i] == fullScreen;
  }
  if (data != nullptr) XFree(data);
  return supported;
}

// The EWMH request: _NET_WM_STATE, toggle (2) the full-screen state, from a
// normal application (source 1). The manager's own state decides.
void askTheWindowManager(Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = 1;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

// Without a window manager, the window itself is moved and sized.
void toggleByHand(Display* display, Window window) {
  if (savedPlace.fullScreen) {
    XMoveResizeWindow(display, window, savedPlace.x, savedPlace.y, savedPlace.width, savedPlace.height);
    savedPlace.fullScreen = false;
    return;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return;
  Window child = None;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &savedPlace.x, &savedPlace.y, &child);
  savedPlace.width = static_cast<unsigned int>(attributes.width);
  savedPlace.height = static_cast<unsigned int>(attributes.height);
  savedPlace.fullScreen = true;
  XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned int>(WidthOfScreen(attributes.screen)),
                    static_cast<unsigned int>(HeightOfScreen(attributes.screen)));
}

}  // namespace

void toggleCurrentWindowFullScreen() {
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (display == nullptr || window == None) return;
  if (windowManagerDoesFullScreen(display))
    askTheWindowManager(display, window);
  else
    toggleByHand(display, window);
  XFlush(display);
}
