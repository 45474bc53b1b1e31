#include "platform/freeglut_glx/window_identity.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/policy/window_icon.h"
#include "plenara_identity.h"

namespace {

// The class is what the desktop entry's StartupWMClass names.
void setClass(Display* display, Window window) {
  std::string instance = plenaraWindowInstance;
  std::string windowClass = plenaraWindowClass;
  XClassHint hint = {instance.data(), windowClass.data()};
  XSetClassHint(display, window, &hint);
}

// A property of format 32 is handed to Xlib as longs, whatever their width.
void setIcon(Display* display, Window window) {
  const std::vector<long> icon(windowIcon, windowIcon + windowIconLength);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
}

void setUtf8(Display* display, Window window, const char* property, const std::string& text) {
  XChangeProperty(display, window, XInternAtom(display, property, False), XInternAtom(display, "UTF8_STRING", False),
                  8, PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

// freeglut sets WM_NAME alone, in Latin-1; window managers of today read
// _NET_WM_NAME, in UTF-8, first.
void setTitle(Display* display, Window window, const char* title) { setUtf8(display, window, "_NET_WM_NAME", title); }

// Short, where the title is long: what a window manager shows under the
// window's icon.
void setIconName(Display* display, Window window) {
  XSetIconName(display, window, plenaraIconName);
  setUtf8(display, window, "_NET_WM_ICON_NAME", plenaraIconName);
}

// Where freeglut leaves it out, so that a window manager can offer to end
// a program that stopped answering. Set beside WM_CLIENT_MACHINE, which
// says whose process table the number belongs to.
void setProcessIdIfMissing(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                                       &items, &after, &data) == Success;
  if (data != nullptr) XFree(data);
  if (read && type == XA_CARDINAL && items == 1) return;
  const long pid = getpid();
  XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

void setClientMachineIfMissing(Display* display, Window window) {
  XTextProperty machine;
  if (XGetWMClientMachine(display, window, &machine) != 0) {
    XFree(machine.value);
    return;
  }
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return;
  char* names[] = {host};
  if (XStringListToTextProperty(names, 1, &machine) == 0) return;
  XSetWMClientMachine(display, window, &machine);
  XFree(machine.value);
}

}  // namespace

void giveWindowItsIdentity(const char* title) {
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (display == nullptr || window == None) return;
  setTitle(display, window, title);
  setClass(display, window);
  setIcon(display, window);
  setClientMachineIfMissing(display, window);
  setProcessIdIfMissing(display, window);
  setIconName(display, window);  // last: a client that sees it sees the rest
  XFlush(display);
}
