// Internals of the freeglut_glx backend: tinygl.library over the system's
// OpenGL, freeglut and GLX.
#pragma once

#include <string>

#include "platform/tinygl/frame_pace.h"
#include "platform/tinygl/tinygl.h"

struct _XDisplay;

// Why nobody can see the window, so that it draws no frames.
struct WindowRest {
  bool hidden = false;     // unmapped or iconified
  bool covered = false;    // fully covered by another window
  bool offScreen = false;  // moved entirely off the screen
  bool tooLarge = false;   // larger than the framebuffer may be (window_limits.h)

  bool resting() const { return hidden || covered || offScreen || tooLarge; }
};

// What the program asked for before its window: freeglut hears it all when
// the window is made (window_system.cpp says why).
struct WindowRequest {
  bool initialised = false;  // glutInit was called
  int* argc = nullptr;
  char** argv = nullptr;
  bool positionGiven = false;
  int x = 0, y = 0;
  bool sizeGiven = false;
  int width = 0, height = 0;
  unsigned int displayMode = 0x12;  // freeglut's own default: RGBA, single, depth
  bool displayModeGiven = false;
};

struct GlContextState {
  WindowRequest request;
  bool windowSystemReady = false;  // freeglut initialised
  int window = 0;                  // 0 until a window is made
  std::string windowFailure;       // why no window could be made
  void (*idle)() = nullptr;        // the program's callbacks, which the backend calls on
  void (*reshape)(int, int) = nullptr;
  int width = 0;                   // the window's size, as last reshaped
  int height = 0;
  WindowRest rest;
  bool saidTooLarge = false;       // the line about it, once
  void (*display)() = nullptr;
  FramePace pace;
};

GlContext createFreeglutGlxContext(Library* library);
void destroyFreeglutGlxContext(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS.
TINYGL_DECLARE_ADAPTED_OPERATIONS
