/*
 * Stands in for a window with an EGL pbuffer and a script taken from the environment.
 * connectToScript comes first, since it sets the size and display mode that the surface is made
 * from; then each turn of the main loop takes its events from the script, and each frame shown may
 * be read back and written to disk. All of it shares the one static window object, so there is one
 * such window at a time. The steps that can fail return a text, empty on success.
 */
#include "platform/policy/offscreen_window.h"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/policy/scripted_loop.h"
#include "platform/policy/window_failure.h"
#include "platform/tinygl/tinygl.h"

namespace {

struct OffscreenWindow {
  ScriptedRun script;
  unsigned int displayMode = 0;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  int turn = 0;  // the main loop's turns taken
  // Counted apart from turn, as a turn may pass without a frame: the script's keys and reshapes go
  // by turn, its captures by this.
  int framesDrawn = 0;
};

// Never destroyed: the module's destructors run before the exit hooks that
// let go of the window.
OffscreenWindow& window = *new OffscreenWindow;

// An early return leaves what was already made in the shared window, where closeOffscreenWindow
// finds it to let go.
std::string openSurfaceless(const OffscreenApi& api) {
  OffscreenWindow& w = window;
  // This is an extension entry point, so it is looked up at run time and may be null.
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr)
    return windowFailureText(WindowFailure::noOpenGl, "EGL cannot choose a platform");
  w.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (w.display == EGL_NO_DISPLAY || !eglInitialize(w.display, nullptr, nullptr))
    return windowFailureText(WindowFailure::noDisplay, "EGL has no surfaceless platform (Mesa's EGL is needed)");
  // The sizes are minimums: a depth of 0 demands no depth buffer, and 24 also admits deeper ones.
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, api.renderableBit,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                               EGL_DEPTH_SIZE, (w.displayMode & tinyglModeDepth) ? 24 : 0, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  // The call can succeed and still match nothing, hence the test of count as well.
  if (!eglChooseConfig(w.display, attributes, &config, 1, &count) || count == 0)
    return windowFailureText(WindowFailure::noVisual, std::string("EGL offers no ") + api.name +
                                                          " configuration with the buffers the program needs");
  // eglCreateContext makes a context for the API bound at that moment, so this has to come before
  // it.
  if (!eglBindAPI(api.api)) return windowFailureText(WindowFailure::noOpenGl, std::string("EGL has no ") + api.name);
  const EGLint size[] = {EGL_WIDTH, w.script.width, EGL_HEIGHT, w.script.height, EGL_NONE};
  w.surface = eglCreatePbufferSurface(w.display, config, size);
  w.context = eglCreateContext(w.display, config, EGL_NO_CONTEXT, api.contextAttributes);
  if (w.surface == EGL_NO_SURFACE || w.context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(w.display, w.surface, w.surface, w.context))
    return windowFailureText(WindowFailure::noContext, std::string("EGL could not make an off-screen surface and ") +
                                                           api.name + " context");
  return {};
}

// Frame `frame` as a binary PPM, top row first. glReadPixels means the
// same in OpenGL and OpenGL ES, and goes to the current context's.
void saveFrame(int frame) {
  const OffscreenWindow& w = window;
  const auto width = static_cast<std::size_t>(w.script.width);
  const auto height = static_cast<std::size_t>(w.script.height);
  std::vector<unsigned char> rgba(width * height * 4);
  // The indexing below counts on rows without padding; an alignment of 8, for one, would pad rows
  // of odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w.script.width, w.script.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  char path[4096];
  std::snprintf(path, sizeof path, "%s/frame-%06d.ppm", w.script.folder.c_str(), frame);
  std::FILE* file = std::fopen(path, "wb");
  // fopen makes no folders, so the script's folder has to exist; where the file cannot be opened
  // the frame is skipped and the run goes on.
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", w.script.width, w.script.height);
  std::vector<unsigned char> row(width * 3);
  // OpenGL returns the bottom row first, so the rows are written from height - 1 down to 0.
  // Testing before the decrement ends the loop at 0 although y is unsigned. Alpha is left out, as
  // PPM has three channels.
  for (std::size_t y = height; y-- > 0;) {
    for (std::size_t x = 0; x < width; ++x)
      for (std::size_t c = 0; c < 3; ++c) row[x * 3 + c] = rgba[(y * width + x) * 4 + c];
    std::fwrite(row.data(), 1, row.size(), file);
  }
  std::fclose(file);
}

}  // namespace

std::string connectToScript(const WindowRequest& request) {
  // Puts both counters back to 0 and overwrites the EGL handles without releasing them, so an
  // earlier window must have been closed by now.
  window = {};
  window.script = readScriptedRun(std::getenv("TINYGL_CAPTURE_SCRIPT"));
  window.displayMode = request.displayMode;
  if (window.script.windowFails)
    return windowFailureText(WindowFailure::noDisplay, "the script says the window fails");
  return {};
}

// The surface has the script's size, whatever the program asks for.
std::string makeOffscreenWindow(const OffscreenApi& api, WindowGl& gl) {
  gl = api.gl;
  return openSurfaceless(api);
}

// A turn of the script: the reshape to its size first, then each turn's
// reshapes and keys; after the last turn, its keys and the end.
void takeScriptedEvents(WindowEvents& events, bool) {
  OffscreenWindow& w = window;
  if (w.turn == 0) events.push_back(reshapeEvent(w.script.width, w.script.height));
  for (const ScriptedRun::Reshape& r : w.script.reshapes)
    if (r.beforeFrame == w.turn) events.push_back(reshapeEvent(r.width, r.height));
  for (const ScriptedRun::Key& k : w.script.keys)
    if (k.beforeFrame == w.turn) events.push_back(keyEvent(k.code));
  // With frames=3, turns 0 to 2 bring no close; turn 3 first delivers the reshapes and keys set
  // for it, and the close follows them in the list. Any later turn asks to close again.
  if (w.turn >= w.script.frames) events.push_back(eventOf(WindowEvent::Kind::close));
  ++w.turn;
}

// The surface has one buffer; no one watches, so there is no pace to keep.
void saveScriptedFrame() {
  // Tested before the count goes up, so the first frame shown is number 0, in the script and in
  // the file name.
  if (window.script.captures(window.framesDrawn)) saveFrame(window.framesDrawn);
  ++window.framesDrawn;
}

// The context is released from the thread first, because EGL puts off destroying one that is still
// current. Resetting the display at the end makes a second call return at once, as does a call
// before any display was obtained.
void closeOffscreenWindow() {
  OffscreenWindow& w = window;
  if (w.display == EGL_NO_DISPLAY) return;
  eglMakeCurrent(w.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (w.context != EGL_NO_CONTEXT) eglDestroyContext(w.display, w.context);
  if (w.surface != EGL_NO_SURFACE) eglDestroySurface(w.display, w.surface);
  eglTerminate(w.display);
  eglReleaseThread();
  w.display = EGL_NO_DISPLAY;
}
