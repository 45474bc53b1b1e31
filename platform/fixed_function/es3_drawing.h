// The core's drawing over OpenGL ES 3.0 or WebGL 2, for the context current
// on this thread: one per process.
#pragma once

#include <string>

#include "platform/fixed_function/core_drawing.h"

// Compiles the core's programs: the drawing, or null with why not.
const CoreDrawing* startEs3Drawing(std::string& failure);
void stopEs3Drawing();
// For a context that was lost (a WebGL context the browser took away):
// drops what was kept for it, with no GL call, so that startEs3Drawing can
// start again on the context that comes back.
void forgetEs3Drawing();

// For a context the core shares with other drawing: the program, the depth
// test or the bindings were changed behind the core's back, and the next
// draw sets them again.
void resumeEs3Drawing();
