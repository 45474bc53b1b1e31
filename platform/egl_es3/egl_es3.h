// Internals of the egl_es3 backend: the off-screen, scripted window of the
// capture backend (offscreen_window.h), with an OpenGL ES 3 context instead
// of the system's OpenGL, and the GL operations carried out by the
// fixed-function core over it. It draws the same frames as egl_capture
// without a fixed-function GL, to show that the core does. The script is
// TINYGL_CAPTURE_SCRIPT in the program's environment.
#pragma once

#include "platform/fixed_function/fixed_function_core.h"
#include "platform/tinygl/offscreen_window.h"
#include "platform/tinygl/tinygl.h"

struct GlContextState {
  OffscreenWindow window;
  FixedFunctionCore core;
};

GlContext createEglEs3Context(Library* library);
void destroyEglEs3Context(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS.
TINYGL_DECLARE_ADAPTED_OPERATIONS
