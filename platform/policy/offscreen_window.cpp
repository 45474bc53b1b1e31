#include "platform/policy/offscreen_window.h"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/policy/scripted_events.h"
#include "platform/tinygl/tinygl.h"

namespace {

struct OffscreenWindow final : WindowSystemState {
  ScriptedTurns turns;
  unsigned int displayMode = 0;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  // Counted apart from turn, as a turn may pass without a frame: the script's keys and reshapes go
  // by turn, its captures by this.
  int framesDrawn = 0;

  ~OffscreenWindow() override;
};

OffscreenWindow& offscreen(WindowSystemState& state) { return static_cast<OffscreenWindow&>(state); }

MaybeWindowFailure openSurfaceless(OffscreenWindow& w, const OffscreenApi& api) {
  const ScriptedRun& script = w.turns.script;
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr)
    return windowFailure(WindowFailureKind::noOpenGl, "EGL cannot choose a platform");
  w.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (w.display == EGL_NO_DISPLAY || !eglInitialize(w.display, nullptr, nullptr))
    return windowFailure(WindowFailureKind::noDisplay, "EGL has no surfaceless platform (Mesa's EGL is needed)");
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, api.renderableBit,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                               EGL_DEPTH_SIZE, (w.displayMode & tinyglModeDepth) ? 24 : 0, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  if (!eglChooseConfig(w.display, attributes, &config, 1, &count) || count == 0)
    return windowFailure(WindowFailureKind::noVisual, std::string("EGL offers no ") + api.name +
                                                          " configuration with the buffers the program needs");
  if (!eglBindAPI(api.api)) return windowFailure(WindowFailureKind::noOpenGl, std::string("EGL has no ") + api.name);
  const EGLint size[] = {EGL_WIDTH, script.width, EGL_HEIGHT, script.height, EGL_NONE};
  w.surface = eglCreatePbufferSurface(w.display, config, size);
  w.context = eglCreateContext(w.display, config, EGL_NO_CONTEXT, api.contextAttributes);
  if (w.surface == EGL_NO_SURFACE || w.context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(w.display, w.surface, w.surface, w.context))
    return windowFailure(WindowFailureKind::noContext, std::string("EGL could not make an off-screen surface and ") +
                                                           api.name + " context");
  return {};
}

// Frame `frame` as a binary PPM, top row first. glReadPixels means the
// same in OpenGL and OpenGL ES, and goes to the current context's.
void saveFrame(const ScriptedRun& script, int frame) {
  const auto width = static_cast<std::size_t>(script.width);
  const auto height = static_cast<std::size_t>(script.height);
  std::vector<unsigned char> rgba(width * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, script.width, script.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  char path[4096];
  std::snprintf(path, sizeof path, "%s/frame-%06d.ppm", script.folder.c_str(), frame);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", script.width, script.height);
  std::vector<unsigned char> row(width * 3);
  for (std::size_t y = height; y-- > 0;) {
    for (std::size_t x = 0; x < width; ++x)
      for (std::size_t c = 0; c < 3; ++c) row[x * 3 + c] = rgba[(y * width + x) * 4 + c];
    std::fwrite(row.data(), 1, row.size(), file);
  }
  std::fclose(file);
}

OffscreenWindow::~OffscreenWindow() {
  if (display == EGL_NO_DISPLAY) return;
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
  if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  eglTerminate(display);
  eglReleaseThread();
}

}  // namespace

std::unique_ptr<WindowSystemState> newOffscreenState() { return std::make_unique<OffscreenWindow>(); }

MaybeWindowFailure connectToScript(WindowSystemState& state, const WindowRequest& request) {
  OffscreenWindow& w = offscreen(state);
  w.turns.script = readScriptedRun(std::getenv("TINYGL_CAPTURE_SCRIPT"));
  w.displayMode = request.displayMode;
  if (w.turns.script.windowFails)
    return windowFailure(WindowFailureKind::noDisplay, "the script says the window fails");
  return {};
}

// The surface has the script's size, whatever the program asks for.
MaybeWindowFailure makeOffscreenWindow(WindowSystemState& state, const OffscreenApi& api, WindowGl& gl) {
  gl = api.gl;
  return openSurfaceless(offscreen(state), api);
}

void takeScriptedTurn(WindowSystemState& state, WindowEvents& events, bool) {
  takeScriptedEvents(offscreen(state).turns, events);
}

bool offscreenIsAlwaysReady(WindowSystemState&) { return true; }

// The surface has one buffer; no one watches, so there is no pace to keep.
void saveScriptedFrame(WindowSystemState& state) {
  OffscreenWindow& w = offscreen(state);
  if (w.turns.script.captures(w.framesDrawn)) saveFrame(w.turns.script, w.framesDrawn);
  ++w.framesDrawn;
}

// Off screen there is neither a screen to fill nor a window manager to tell.
void keepNoScreen(WindowSystemState&) {}
void keepNoWindowManager(WindowSystemState&, int, int) {}
