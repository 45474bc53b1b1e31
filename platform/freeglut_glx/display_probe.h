// The backend's own connection to the display, on which it checks what
// freeglut would end the process on if asked: a display that does not
// answer, no GLX, no visual for the display mode, no OpenGL context. Each
// answers with why not, as a window failure of its kind (window_failure.h).
// The texts name the display.
//
// The connection is held open until freeglut's own is open: an X server
// resets when its last client leaves, and one that resets between the two
// hangs up on freeglut.
#pragma once

#include "platform/policy/window_failure.h"

struct _XDisplay;

// A connection to the display named by DISPLAY, with a double-buffered
// RGBA visual and a depth buffer, as far as `displayMode` asks for them,
// and a context made and freed on it; or null with why not in `failure`.
// What the libraries below say meanwhile is not written out: it is part of
// a refusal's details, and freeglut's connection says the rest again.
_XDisplay* openCheckedDisplay(unsigned int displayMode, MaybeWindowFailure& failure);
void closeCheckedDisplay(_XDisplay* display);
