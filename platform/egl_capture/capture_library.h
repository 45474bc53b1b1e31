// Internals of the capture library: a tinygl.library that draws the
// program's frames off screen through Mesa's EGL, with no window system and
// no X server, runs a scripted GLUT loop, and saves the frames it is asked
// for. It is for making pictures of the real program frame by frame; the
// program itself and the shipped library know nothing of it.
//
// The script comes from the environment of the program it is loaded into:
//   TINYGL_CAPTURE_SCRIPT  "size=WxH frames=N key=FRAME:CODE capture=A-B/STEP
//                           out=FOLDER"
// The loop reshapes the window to W x H, then draws N frames, delivering
// each key just before its frame, and returns. Frames A, A + STEP, ... up to
// B are saved as FOLDER/frame-NNNNNN.ppm, top row first.
#pragma once

#include <EGL/egl.h>

#include <string>
#include <vector>

#include "platform/tinygl/tinygl.h"

struct CaptureScript {
  int width = 640;
  int height = 480;
  int frames = 0;
  struct Key {
    int frame;
    unsigned char code;
  };
  std::vector<Key> keys;
  int captureFirst = 0;
  int captureLast = -1;
  int captureStep = 1;
  std::string folder = ".";

  bool captures(int frame) const {
    return frame >= captureFirst && frame <= captureLast && (frame - captureFirst) % captureStep == 0;
  }
};

CaptureScript readCaptureScript(const char* text);

struct GlContextState {
  CaptureScript script;
  unsigned int displayMode = 0;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  bool windowSystemReady = false;
  int window = 0;
  std::string failure;
  void (*displayCallback)() = nullptr;
  void (*idle)() = nullptr;
  void (*reshape)(int, int) = nullptr;
  void (*keyboard)(unsigned char, int, int) = nullptr;
  bool redisplayPosted = false;
  int framesDrawn = 0;
};

GlContext createCaptureContext(Library* library);
void destroyCaptureContext(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS.
TINYGL_DECLARE_ADAPTED_OPERATIONS
