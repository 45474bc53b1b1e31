// What can be seen of the window, as far as Windows tells it or lets the
// backend look: minimised or hidden (the window's own state), entirely off
// every monitor, or its client area fully covered by the windows above it.
// Windows tells no window that others cover it, so the backend looks at
// the windows above its own: every tenth of a second while it draws, and
// while it rests covered, waking for it.
#pragma once

#include "platform/win32_wgl/win32_window.h"

namespace win32_wgl {

inline constexpr DWORD coverCheckMilliseconds = 100;

// Looks at the window's state and place, and at what covers it where
// `lookAtCover`; a change goes on the queue as a visibility event.
void followVisibility(Win32Window& w, bool lookAtCover);
// The same, looking at what covers it once a tenth of a second has passed
// since it last did.
void followVisibilityInTime(Win32Window& w);

}  // namespace win32_wgl
