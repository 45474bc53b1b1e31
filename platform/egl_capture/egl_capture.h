// Internals of the egl_capture backend: a tinygl.library that draws the
// program's frames off screen through Mesa's EGL with the system's OpenGL,
// runs a scripted GLUT loop and saves the frames it is asked for
// (offscreen_window.h). It is for making pictures of the real program frame
// by frame; the program itself and the shipped backend know nothing of it.
// The script is TINYGL_CAPTURE_SCRIPT in the program's environment.
#pragma once

#include "platform/tinygl/offscreen_window.h"
#include "platform/tinygl/tinygl.h"

struct GlContextState {
  OffscreenWindow window;
};

GlContext createEglCaptureContext(Library* library);
void destroyEglCaptureContext(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS.
TINYGL_DECLARE_ADAPTED_OPERATIONS
