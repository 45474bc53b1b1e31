#include "platform/xlib_egl/window_identity.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/policy/window_icon.h"
#include "platform/xlib_egl/xlib_window.h"
#include "plenara_identity.h"

namespace xlib_egl {

namespace {

// A text for WM_NAME and WM_ICON_NAME from UTF-8: STRING where it is all
// Latin-1, COMPOUND_TEXT otherwise, as the ICCCM has them.
XTextProperty textProperty(Display* display, const char* text) {
  XTextProperty property = {};
  char* list[] = {const_cast<char*>(text)};
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) < Success)
    XStringListToTextProperty(list, 1, &property);
  return property;
}

void setUtf8(XlibWindow& x, Atom property, const char* text) {
  const std::string value = text;
  XChangeProperty(x.display, x.window, property, x.atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
}

// The size and place asked for, as the program asked for them (GLUT's
// defaults where it did not).
XSizeHints sizeHints(const WindowRequest& request) {
  XSizeHints hints = {};
  hints.flags = (request.positionGiven ? USPosition : PPosition) | (request.sizeGiven ? USSize : PSize);
  hints.x = request.x;
  hints.y = request.y;
  hints.width = request.width;
  hints.height = request.height;
  return hints;
}

// WM_NAME, WM_ICON_NAME, WM_NORMAL_HINTS, WM_HINTS, WM_CLASS, WM_COMMAND
// and WM_CLIENT_MACHINE, in one call. The class is what the desktop
// entry's StartupWMClass names.
void setStandardProperties(XlibWindow& x, const WindowRequest& request, const char* title) {
  XTextProperty name = textProperty(x.display, title);
  XTextProperty iconName = textProperty(x.display, plenaraIconName);
  XSizeHints size = sizeHints(request);
  XWMHints hints = {};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  std::string instance = plenaraWindowInstance;
  std::string windowClass = plenaraWindowClass;
  XClassHint classHint = {instance.data(), windowClass.data()};
  const bool argumentsGiven = request.argc != nullptr && request.argv != nullptr;
  XSetWMProperties(x.display, x.window, &name, &iconName, argumentsGiven ? request.argv : nullptr,
                   argumentsGiven ? *request.argc : 0, &size, &hints, &classHint);
  XFree(name.value);
  XFree(iconName.value);
}

// A property of format 32 is handed to Xlib as longs, whatever their width.
void setIcon(XlibWindow& x) {
  const std::vector<long> icon(windowIcon, windowIcon + windowIconLength);
  XChangeProperty(x.display, x.window, x.atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
}

// So that a window manager can offer to end a program that stopped
// answering: beside WM_CLIENT_MACHINE, which says whose process table the
// number belongs to.
void setProcessId(XlibWindow& x) {
  const long pid = getpid();
  XChangeProperty(x.display, x.window, x.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace

void giveWindowItsIdentity(XlibWindow& x, const WindowRequest& request, const char* title) {
  setStandardProperties(x, request, title);
  // Window managers of today read the UTF-8 names first.
  setUtf8(x, x.atoms.netWmName, title);
  setUtf8(x, x.atoms.netWmIconName, plenaraIconName);
  setIcon(x);
  setProcessId(x);
  Atom protocols[] = {x.atoms.wmDeleteWindow};
  XSetWMProtocols(x.display, x.window, protocols, 1);
}

void limitWindowSizeHints(XlibWindow& x, int largestWidth, int largestHeight) {
  XSizeHints hints = {};
  long supplied = 0;
  XGetWMNormalHints(x.display, x.window, &hints, &supplied);
  hints.flags |= PMaxSize;
  hints.max_width = largestWidth;
  hints.max_height = largestHeight;
  XSetWMNormalHints(x.display, x.window, &hints);
  XFlush(x.display);
}

}  // namespace xlib_egl
