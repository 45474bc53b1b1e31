// F11's full screen on X: through the window manager's own full-screen
// state (_NET_WM_STATE_FULLSCREEN) where a manager answers, and without
// one by moving the window itself: to fill the screen where it does not,
// and back to its last place that did not where it does, whoever made it
// fill the screen (a manager that has since gone, say).
#pragma once

namespace xlib_egl {

struct XlibWindow;

void toggleWindowFullScreen(XlibWindow& x);
// Whether the place fills the whole screen.
bool fillsTheScreen(const XlibWindow& x, int left, int top, int width, int height);

}  // namespace xlib_egl
