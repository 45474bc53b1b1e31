// freeglut started as the program asked, and its window made. freeglut
// ends the process on an error it cannot recover from; here such an error
// while the window is made becomes the window's failure instead, and one
// later becomes the program's one line.
#pragma once

#include "platform/policy/window_system.h"

struct _XDisplay;

// The window, or 0 with why not in `failure`. `freeglutReady` says whether
// freeglut is initialised and to be torn down at the end. `held` is the
// backend's checked connection (display_probe.h), closed here and set to
// null if freeglut's connection needs its place. What the libraries below
// say meanwhile is written out once the window is made.
int startFreeglutWithWindow(const WindowRequest& request, const char* title, bool& freeglutReady,
                            MaybeWindowFailure& failure, _XDisplay*& held);
