// The program's frames through the fixed-function core (platform/
// fixed_function), in the same window and context as the real library's
// frames: the core's programs run on Mesa's compatibility OpenGL, which
// takes GLSL ES 3.00, so that its frames are measured beside the library's
// and the baseline's under the same conditions.
#pragma once

#include "platform/tinygl/tinygl.h"

// Starts the core on the library's current context and gives it the
// program's fixed state and a 640 × 480 reshape; false when its programs
// do not build.
bool startCore();

// Routes the binding to the core, or back to the library. Swaps go to the
// library either way.
void useCore();
void useLibrary();

void stopCore();

// The core leaves its program, vertex array and buffers bound, which the
// library's fixed-function frames must not find: unbinds them, and turns
// the depth test back on (core_unbind.cpp, which speaks ES 3).
void unbindTheCore();
