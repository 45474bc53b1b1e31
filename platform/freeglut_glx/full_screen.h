// Full screen as a window manager gives it: the window fills the screen,
// and back again it gets its place and size before. The program sees only
// the reshape that follows.
#pragma once

// Turns the current window (GLX's current drawable) full screen or back:
// through the window manager's toggle of its EWMH full-screen state where
// it keeps one, by moving and sizing the window itself where there is none.
void toggleCurrentWindowFullScreen();
