// F11, as a window manager would handle it: the window fills the screen,
// and F11 again gives it back its place and size. The program sees only
// the reshape that follows; the key never reaches its keyboard callback,
// which gets character codes alone.
#pragma once

// Toggles the current window (GLX's current drawable) between full screen
// and its place before.
void toggleFullScreen();
