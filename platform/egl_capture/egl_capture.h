// Internals of the egl_capture backend: a tinygl.library that draws the
// program's frames off screen through Mesa's EGL, with no window system and
// no X server, runs a scripted GLUT loop, and saves the frames it is asked
// for. It is for making pictures of the real program frame by frame; the
// program itself and the shipped backend know nothing of it.
//
// The script (scripted_loop.h) comes from the environment of the program
// it is loaded into, TINYGL_CAPTURE_SCRIPT. The surface has the script's
// size; the frames it names are saved as FOLDER/frame-NNNNNN.ppm, top row
// first.
#pragma once

#include <EGL/egl.h>

#include <string>

#include "platform/tinygl/scripted_loop.h"
#include "platform/tinygl/tinygl.h"

struct GlContextState {
  ScriptedRun script;
  unsigned int displayMode = 0;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  bool windowSystemReady = false;
  int window = 0;
  std::string failure;
  ScriptedCallbacks callbacks;
  int turn = 0;
  int framesDrawn = 0;
};

GlContext createEglCaptureContext(Library* library);
void destroyEglCaptureContext(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS.
TINYGL_DECLARE_ADAPTED_OPERATIONS
