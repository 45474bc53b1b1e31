// What the window policy keeps of the one window, in the context of a
// module built on it (window_policy.h): the program's request and
// callbacks, the window system it went to, and the state of the rules the
// policy keeps.
#pragma once

#include <string>

#include "platform/fixed_function/fixed_function_core.h"
#include "platform/policy/frame_pace.h"
#include "platform/policy/window_system.h"

struct WindowCallbacks {
  void (*display)() = nullptr;
  void (*idle)() = nullptr;
  void (*reshape)(int, int) = nullptr;
  void (*keyboard)(unsigned char, int, int) = nullptr;
};

struct WindowState {
  bool initialised = false;  // glutInit was called
  WindowRequest request;
  const WindowSystem* system = nullptr;  // the one connected to
  int window = 0;                        // 1 once made
  WindowGl gl = WindowGl::openGl;
  std::string failure;  // why no window could be made
  WindowCallbacks callbacks;
  WindowEvents events;
  bool redisplayPosted = false;
  bool reshaped = false;  // the program has heard the window's size
  int width = 0, height = 0;
  WindowVisibility visibility;
  bool tooLarge = false;
  bool saidTooLarge = false;
  bool closed = false;
  FramePace pace;
};

struct GlContextState {
  WindowState window;
  // Carries out the GL operations where the window's GL is OpenGL ES 3.
  FixedFunctionCore core;
};
