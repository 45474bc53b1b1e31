// Full screen as a window manager gives it: the window fills the screen,
// and back again it gets its place and size before. The program sees only
// the reshape that follows.
#pragma once

// Sets the current window (GLX's current drawable) full screen or back:
// through the window manager where it keeps the EWMH full-screen state,
// by moving and sizing the window itself where there is none.
void setCurrentWindowFullScreen(bool fullScreen);
