// Internals of the tinygl.library module over the system's OpenGL and
// freeglut.
#pragma once

#include "platform/tinygl/tinygl.h"

struct GlContextState {
  bool windowSystemReady;  // freeglut initialised
  int window;              // 0 until a window is made
  const char* windowFailure;
};

GlContext createSystemGlContext(Library* library);
void destroySystemGlContext(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS.
#define TINYGL_DECLARE_ADAPTED(result, name, parameters, arguments) \
  result adapted_##name TINYGL_WITH_CONTEXT parameters;
TINYGL_WINDOW_OPERATIONS(TINYGL_DECLARE_ADAPTED)
#undef TINYGL_DECLARE_ADAPTED
