// The window of a backend without a user (egl_capture, egl_es3): a context
// on Mesa's surfaceless EGL platform with an off-screen surface of the
// script's size, the scripted GLUT loop (scripted_loop.h), and the frames
// the script names saved as FOLDER/frame-NNNNNN.ppm, top row first. No X
// server or display is needed.
#pragma once

#include <EGL/egl.h>

#include <string>

#include "platform/tinygl/scripted_loop.h"

// The API a backend draws with, and how its context is made.
struct OffscreenApi {
  EGLenum api;                   // EGL_OPENGL_API or EGL_OPENGL_ES_API
  EGLint renderableBit;          // EGL_OPENGL_BIT or EGL_OPENGL_ES3_BIT
  const EGLint* contextAttributes;
  const char* name;              // for the failure texts: "OpenGL", "OpenGL ES 3"
};

struct OffscreenWindow {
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

// The window's script from the environment variable `name`.
void readOffscreenScript(OffscreenWindow& window, const char* name);

// glutCreateWindow: the surface and the context, made current; 0 with the
// failure kept when there are none.
int createOffscreenWindow(OffscreenWindow& window, const OffscreenApi& api);
void closeOffscreenWindow(OffscreenWindow& window);

// glutMainLoop.
void runOffscreenLoop(OffscreenWindow& window);

// glutSwapBuffers: the frame is done. `readPixels` reads the surface's
// pixels as RGBA, bottom row first, when the script wants the frame.
using ReadRgbaPixels = void (*)(int width, int height, unsigned char* rgba);
void finishOffscreenFrame(OffscreenWindow& window, ReadRgbaPixels readPixels);
