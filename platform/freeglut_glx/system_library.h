// Internals of the tinygl.library module over the system's OpenGL and
// freeglut.
#pragma once

#include <string>

#include "platform/tinygl/tinygl.h"

struct _XDisplay;

struct GlContextState {
  bool windowSystemReady = false;  // freeglut initialised
  int window = 0;                  // 0 until a window is made
  _XDisplay* probe = nullptr;      // our own connection, until the window is made
  std::string windowFailure;       // why no window could be made
  void (*idle)() = nullptr;        // the program's idle callback
  bool hidden = false;             // unmapped or iconified: the idle callback rests
};

GlContext createSystemGlContext(Library* library);
void destroySystemGlContext(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS.
TINYGL_DECLARE_ADAPTED_OPERATIONS
