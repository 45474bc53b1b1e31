#include "platform/xlib_egl/x_events.h"

#include <poll.h>

#include <cerrno>

#include "platform/xlib_egl/full_screen.h"
#include "platform/xlib_egl/x_keys.h"
#include "platform/xlib_egl/xlib_window.h"

namespace xlib_egl {

namespace {

void tellVisibility(XlibWindow& x, const WindowVisibility& visibility) {
  x.visibility = visibility;
  x.heard.push_back(visibilityEvent(visibility));
}

// Whether any of the window lies on the screen.
void followPlace(XlibWindow& x) {
  const Place& p = x.place;
  WindowVisibility visibility = x.visibility;
  visibility.offScreen = p.x + p.width <= 0 || p.y + p.height <= 0 || p.x >= DisplayWidth(x.display, screenOf(x)) ||
                         p.y >= DisplayHeight(x.display, screenOf(x));
  if (visibility.offScreen != x.visibility.offScreen) tellVisibility(x, visibility);
}

// The window's corner on the root window: as the event gives it where the
// window is the root's own child or a window manager sent the event (whose
// coordinates are the root's, as the ICCCM has it), otherwise through the
// manager's frame.
void followConfigure(XlibWindow& x, const XConfigureEvent& configure) {
  Place place = {configure.x, configure.y, configure.width, configure.height};
  if (!configure.send_event && x.parent != rootOf(x)) {
    Window child = None;
    XTranslateCoordinates(x.display, x.window, rootOf(x), 0, 0, &place.x, &place.y, &child);
  }
  const bool resized = place.width != x.place.width || place.height != x.place.height;
  x.place = place;
  if (!fillsTheScreen(x, place.x, place.y, place.width, place.height)) x.windowed = place;
  if (resized) x.heard.push_back(reshapeEvent(place.width, place.height));
  followPlace(x);
}

// Unmapped or iconified, it is hidden; fully covered by another window (X
// without a compositor tells that), it is covered.
void followMapping(XlibWindow& x, bool mapped) {
  WindowVisibility visibility = x.visibility;
  visibility.hidden = !mapped;
  if (visibility.hidden != x.visibility.hidden) tellVisibility(x, visibility);
}

void followVisibility(XlibWindow& x, const XVisibilityEvent& event) {
  WindowVisibility visibility = x.visibility;
  visibility.covered = event.state == VisibilityFullyObscured;
  if (visibility.covered != x.visibility.covered) tellVisibility(x, visibility);
}

void followMessage(XlibWindow& x, const XClientMessageEvent& message) {
  if (message.message_type == x.atoms.wmProtocols && message.format == 32 &&
      static_cast<Atom>(message.data.l[0]) == x.atoms.wmDeleteWindow)
    x.heard.push_back(eventOf(WindowEvent::Kind::close));
}

void dispatch(XlibWindow& x, XEvent& event) {
  if (event.type == MappingNotify) return void(XRefreshKeyboardMapping(&event.xmapping));
  if (event.xany.window != x.window) return;
  switch (event.type) {
    case ConfigureNotify: return followConfigure(x, event.xconfigure);
    case ReparentNotify: x.parent = event.xreparent.parent; return;
    case Expose:
      if (event.xexpose.count == 0) x.heard.push_back(eventOf(WindowEvent::Kind::expose));
      return;
    case MapNotify: return followMapping(x, true);
    case UnmapNotify: return followMapping(x, false);
    case VisibilityNotify: return followVisibility(x, event.xvisibility);
    case KeyPress: return followKeyPress(x, event.xkey);
    case KeyRelease: return followKeyRelease(x, event.xkey);
    case FocusOut: return forgetHeldKeys(x);
    case ClientMessage: return followMessage(x, event.xclient);
    case DestroyNotify: x.heard.push_back(lostEvent("plenara: the window was destroyed by another program\n")); return;
    default: return;
  }
}

// Until the X library holds an event or the connection has something to
// read; the X library reads it then.
void waitForTheServer(Display* display) {
  if (XPending(display) > 0) return;
  pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  while (poll(&connection, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

long listenedEvents() {
  return StructureNotifyMask | ExposureMask | VisibilityChangeMask | KeyPressMask | KeyReleaseMask | FocusChangeMask;
}

void takeXEvents(XlibWindow& x, WindowEvents& events, bool wait) {
  if (!x.faults.refused && !x.faults.hungUp) {
    if (wait && x.heard.empty()) waitForTheServer(x.display);
    while (XPending(x.display) > 0) {
      XEvent event;
      XNextEvent(x.display, &event);
      dispatch(x, event);
    }
  }
  for (WindowEvent& event : x.heard) events.push_back(std::move(event));
  x.heard.clear();
  if (x.faults.refused && !x.faults.hungUp) events.push_back(lostEvent(refusedRequestLine(x)));
}

}  // namespace xlib_egl
