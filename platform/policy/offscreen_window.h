// The window of a backend without a user (egl_capture, egl_es3): a context
// on Mesa's surfaceless EGL platform with an off-screen surface of the
// script's size, events from the script instead of a user
// (scripted_events.h), and the frames the script names saved as
// FOLDER/frame-NNNNNN.ppm, top row first. No X server or display is
// needed. The script is TINYGL_CAPTURE_SCRIPT in the program's environment;
// its turns are the main loop's, and the loop ends after the last.
#pragma once

#include <EGL/egl.h>

#include "platform/policy/window_system.h"

// The API a backend draws with, and how its context is made.
struct OffscreenApi {
  EGLenum api;                   // EGL_OPENGL_API or EGL_OPENGL_ES_API
  EGLint renderableBit;          // EGL_OPENGL_BIT or EGL_OPENGL_ES3_BIT
  const EGLint* contextAttributes;
  const char* name;              // for the failure texts: "OpenGL", "OpenGL ES 3"
  WindowGl gl;
};

// The primitives every off-screen backend shares; makeWindow is the
// backend's, over makeOffscreenWindow.
std::unique_ptr<WindowSystemState> newOffscreenState();
MaybeWindowFailure connectToScript(WindowSystemState& state, const WindowRequest& request);
void takeScriptedTurn(WindowSystemState& state, WindowEvents& events, bool wait);
bool offscreenIsAlwaysReady(WindowSystemState& state);
void saveScriptedFrame(WindowSystemState& state);
void keepNoScreen(WindowSystemState& state);
void keepNoWindowManager(WindowSystemState& state, int largestWidth, int largestHeight);

// The surface and the context, made current.
MaybeWindowFailure makeOffscreenWindow(WindowSystemState& state, const OffscreenApi& api, WindowGl& gl);

// An off-screen window system named `name` whose makeWindow calls
// makeOffscreenWindow with the backend's API.
constexpr WindowSystem offscreenWindowSystem(const char* name,
                                             MaybeWindowFailure (*makeWindow)(WindowSystemState&,
                                                                              const WindowRequest&, const char*,
                                                                              WindowGl&)) {
  return {.name = name,
          .pacing = FramePacing::none,
          .glInProcess = true,
          .newState = &newOffscreenState,
          .connect = &connectToScript,
          .makeWindow = makeWindow,
          .takeEvents = &takeScriptedTurn,
          .readyForFrame = &offscreenIsAlwaysReady,
          .swapBuffers = &saveScriptedFrame,
          .toggleFullScreen = &keepNoScreen,
          .limitWindowSize = &keepNoWindowManager,
          .handOverTurns = nullptr};
}
