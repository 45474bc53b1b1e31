// The window's icons, made from the project's (window_icon.h): the big one
// for the task bar and the window switcher, the small one for the title
// bar, each the size the system asks for at the window's DPI, taken from
// the smallest of the icons at least that large.
#pragma once

#include "platform/win32_wgl/win32_window.h"

namespace win32_wgl {

void giveWindowItsIcons(Win32Window& w);

}  // namespace win32_wgl
