// Internals of the web backend: tinygl.library in a web page, linked into
// the program. The canvas is the window and WebGL 2 its GL, through the
// fixed-function core; the browser's animation frames drive the idle and
// display callbacks at the pace of 60 a second, and its key events the
// keyboard callback. The page hears of every key the program is given
// (Module.onKeyGiven), so that it can say what the program shows. Where the
// browser takes the WebGL context away, nothing is drawn and the animation
// stands still; when it comes back, the core is built again on it and the
// program goes on where it was.
//
// For tests, TINYGL_WEB_SCRIPT in the program's environment (the page sets
// it from its URL) asks for a scripted run instead (scripted_loop.h): the
// frames it names are handed to the page, which keeps them by number.
#pragma once

#include <emscripten/html5.h>

#include <string>

#include "platform/fixed_function/fixed_function_core.h"
#include "platform/policy/frame_pace.h"
#include "platform/policy/scripted_loop.h"
#include "platform/tinygl/tinygl.h"

struct GlContextState {
  FixedFunctionCore core;
  bool windowSystemReady = false;
  unsigned int displayMode = 0;
  int window = 0;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = 0;
  std::string failure;
  ScriptedCallbacks callbacks;
  FramePace pace;
  int width = 0;  // the drawing buffer, as last given to the reshape callback
  int height = 0;
  int wantedWidth = 0;  // the canvas's size on the page in device pixels, which the buffer follows
  int wantedHeight = 0;
  bool contextLost = false;  // the browser took WebGL away: nothing is drawn until it comes back
  bool running = false;  // the animation frames are coming
  long framesDrawn = 0;
  bool scripted = false;
  ScriptedRun script;
  int turn = 0;
};

GlContext createWebContext(Library* library);
void destroyWebContext(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS.
TINYGL_DECLARE_ADAPTED_OPERATIONS

// The page's buttons, and its tests: a key code to the keyboard callback,
// as a key event gives it; the frames drawn so far.
extern "C" void plenaraPressKey(int code);
extern "C" long plenaraFramesDrawn();
// The canvas's size on the page, or the device pixel ratio, changed.
extern "C" void plenaraFollowCanvasSize();
