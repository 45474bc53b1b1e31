// What the window policy keeps of the one window (window_policy.h): the
// program's request and callbacks, the window system it went to and that
// system's state, and the state of the rules the policy keeps.
#pragma once

#include <memory>
#include <span>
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

// The window systems a module speaks, in the order they are tried.
using WindowSystems = std::span<const WindowSystem* const>;

// The fixed-function core a module's GL operations go to where the
// window's GL is OpenGL ES 3 (platform/fixed_function/), and how it is
// started on the window's GL, built again when the GL comes back with none
// of its objects, and stopped. A module without one (the tests' recording
// library) leaves it empty.
struct WindowCore {
  FixedFunctionCore* core = nullptr;
  MaybeWindowFailure (*start)(FixedFunctionCore& core) = nullptr;
  void (*rebuild)(FixedFunctionCore& core) = nullptr;
  void (*stop)(FixedFunctionCore& core) = nullptr;
};

struct WindowState {
  bool initialised = false;  // glutInit was called
  WindowRequest request;
  const WindowSystem* system = nullptr;  // the one connected to
  std::unique_ptr<WindowSystemState> systemState;
  bool hasWindow = false;
  WindowGl gl = WindowGl::openGl;
  WindowCore core;
  MaybeWindowFailure failure;  // why no window could be made
  std::string failureReason;   // the same as tinyglWindowFailureReason gives it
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
