// The window's class and the window itself: registered and made for the
// library's module, with the program's title as UTF-16, hidden until its
// GL is ready. The client area is the size asked for, in pixels at the
// window's DPI, at the place asked for from the top left corner of the work
// area (the desktop less the task bar), or where Windows puts new windows.
#pragma once

#include "platform/policy/window_failure.h"
#include "platform/policy/window_system.h"
#include "platform/win32_wgl/win32_window.h"

namespace win32_wgl {

MaybeWindowFailure registerWindowClass(Win32Window& w);
MaybeWindowFailure makeHiddenWindow(Win32Window& w, const WindowRequest& request, const char* title);
// Shows it, and puts its size and what can be seen of it first on the
// queue, whatever showing it said meanwhile.
void showWindow(Win32Window& w);

}  // namespace win32_wgl
