// Checks, on a connection of the backend's own, what freeglut would end the
// process on if asked: a display that does not answer, no GLX, no visual
// for the display mode, no OpenGL context. Each answers with why not, as a
// window failure of its kind (window_failure.h), or with an empty text when
// all is well. The texts name the display.
#pragma once

#include <string>

struct _XDisplay;

// A connection to the display named by DISPLAY, or null with why not in
// `failure`. Xlib's own words on a refused connection go into `failure`,
// not onto standard error.
_XDisplay* connectToDisplay(std::string& failure);
void disconnectFromDisplay(_XDisplay* display);

std::string glxProblem(_XDisplay* display);

// A double-buffered RGBA visual with a depth buffer, as far as
// `displayMode` asks for them, and a context made and freed on it.
std::string windowProblem(_XDisplay* display, unsigned int displayMode);
