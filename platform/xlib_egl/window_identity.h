// What window managers, docks and task bars read off the window: its title
// (WM_NAME, and _NET_WM_NAME in UTF-8), its class, to match it with the
// desktop entry, the name under its icon and the icon, the machine and the
// process it belongs to, the size and place the program asked for, and the
// protocols it takes part in (WM_DELETE_WINDOW). All from
// plenara_identity.h and the icon compiled in, never from literals here.
#pragma once

#include "platform/policy/window_system.h"

namespace xlib_egl {

struct XlibWindow;

// Sets them on the window, before it is mapped.
void giveWindowItsIdentity(XlibWindow& x, const WindowRequest& request, const char* title);
// Adds the largest size to the size hints.
void limitWindowSizeHints(XlibWindow& x, int largestWidth, int largestHeight);

}  // namespace xlib_egl
