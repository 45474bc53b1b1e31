// F11 on Windows, which keeps no full-screen state of its own: a window
// fills its monitor when its client area covers it. F11 makes the window a
// frameless one over its monitor where it does not fill it, and gives it
// its frame, place and size back where it does, by the window's style and
// placement as they are: whoever filled the monitor with it, or changed
// it since, the next F11 goes by what it finds.
#pragma once

#include "platform/win32_wgl/win32_window.h"

namespace win32_wgl {

// The window's frame, as it is made and as F11 gives it back.
inline constexpr DWORD framedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

void toggleWindowFullScreen(Win32Window& w);

}  // namespace win32_wgl
