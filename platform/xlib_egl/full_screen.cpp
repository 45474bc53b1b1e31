#include "platform/xlib_egl/full_screen.h"

#include <X11/Xatom.h>

#include "platform/xlib_egl/xlib_window.h"

namespace xlib_egl {

namespace {

// The window a window property names, or None.
Window windowNamedBy(XlibWindow& x, Window holder, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(x.display, holder, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    named = *reinterpret_cast<const Window*>(data);
  if (data != nullptr) XFree(data);
  return named;
}

bool rootListsFullScreen(XlibWindow& x) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool listed = false;
  if (XGetWindowProperty(x.display, rootOf(x), x.atoms.netSupported, 0, 4096, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !listed; ++i) listed = atoms[i] == x.atoms.netWmStateFullScreen;
  }
  if (data != nullptr) XFree(data);
  return listed;
}

// A window manager that keeps the EWMH hints says so on the root window:
// _NET_SUPPORTING_WM_CHECK names a window of its own, which names itself
// the same way, and _NET_SUPPORTED lists the full-screen state. A manager
// that has exited leaves the root's claim behind, naming a window that is
// gone: nobody answers there. The claim is read, never written.
bool aWindowManagerDoesFullScreen(XlibWindow& x) {
  const Window check = windowNamedBy(x, rootOf(x), x.atoms.netSupportingWmCheck);
  if (check == None) return false;
  beginTrap(x);
  const Window itself = windowNamedBy(x, check, x.atoms.netSupportingWmCheck);
  if (!endTrapWithoutRefusal(x) || itself != check) return false;
  return rootListsFullScreen(x);
}

// The EWMH request: _NET_WM_STATE, toggle (2) the full-screen state, from a
// normal application (source 1). The manager's own state decides.
void askTheWindowManager(XlibWindow& x) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = x.window;
  event.xclient.message_type = x.atoms.netWmState;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;
  event.xclient.data.l[1] = static_cast<long>(x.atoms.netWmStateFullScreen);
  event.xclient.data.l[3] = 1;
  XSendEvent(x.display, rootOf(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void moveTo(XlibWindow& x, const Place& place) {
  XMoveResizeWindow(x.display, x.window, place.x, place.y, static_cast<unsigned int>(place.width),
                    static_cast<unsigned int>(place.height));
}

// Without a window manager the window itself is moved and sized, by where
// it is now.
void toggleByHand(XlibWindow& x) {
  if (fillsTheScreen(x, x.place.x, x.place.y, x.place.width, x.place.height))
    moveTo(x, x.windowed);
  else
    moveTo(x, {0, 0, DisplayWidth(x.display, screenOf(x)), DisplayHeight(x.display, screenOf(x))});
}

}  // namespace

bool fillsTheScreen(const XlibWindow& x, int left, int top, int width, int height) {
  return left <= 0 && top <= 0 && left + width >= DisplayWidth(x.display, screenOf(x)) &&
         top + height >= DisplayHeight(x.display, screenOf(x));
}

void toggleWindowFullScreen(XlibWindow& x) {
  if (aWindowManagerDoesFullScreen(x))
    askTheWindowManager(x);
  else
    toggleByHand(x);
  XFlush(x.display);
}

}  // namespace xlib_egl
