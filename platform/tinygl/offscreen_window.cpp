/*
 * Runs a scripted window on an EGL pbuffer, with all its state in one OffscreenWindow. The script
 * must be read before the window is created, since it gives the surface its size and may order a
 * failure. Creation leaves either window 1 or a text in `failure`; the loop and the frame function
 * do nothing while the window is 0. Closing releases whatever creation had reached, so it also
 * serves after a failure part of the way.
 */
#include "platform/tinygl/offscreen_window.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/tinygl/stack_limit.h"
#include "platform/tinygl/tinygl.h"
#include "platform/tinygl/window_failure.h"

namespace {

// Each handle goes into `w` as soon as it is obtained, so an early return leaves it where
// closeOffscreenWindow finds it. An empty string means success.
std::string openSurfaceless(OffscreenWindow& w, const OffscreenApi& api) {
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr)
    return windowFailureText(WindowFailure::noOpenGl, "EGL cannot choose a platform");
  w.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (w.display == EGL_NO_DISPLAY || !eglInitialize(w.display, nullptr, nullptr))
    return windowFailureText(WindowFailure::noDisplay, "EGL has no surfaceless platform (Mesa's EGL is needed)");
  // EGL takes the sizes as minimums: at least 8 bits a colour, and 24 of depth only when the
  // display mode has the depth bit.
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, api.renderableBit,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                               EGL_DEPTH_SIZE, (w.displayMode & tinyglModeDepth) ? 24 : 0, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  if (!eglChooseConfig(w.display, attributes, &config, 1, &count) || count == 0)
    return windowFailureText(WindowFailure::noVisual, std::string("EGL offers no ") + api.name +
                                                          " configuration with the buffers the program needs");
  // eglCreateContext makes a context for the API bound to the thread at that moment, so the
  // binding has to come first.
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

// Frame `frame` as a binary PPM, top row first.
void saveFrame(const OffscreenWindow& w, int frame, ReadRgbaPixels readPixels) {
  // Widened before they are multiplied, so the byte count is not worked out in int: 640 by 480
  // needs 1,228,800 bytes.
  const auto width = static_cast<std::size_t>(w.script.width);
  const auto height = static_cast<std::size_t>(w.script.height);
  std::vector<unsigned char> rgba(width * height * 4);
  readPixels(w.script.width, w.script.height, rgba.data());
  char path[4096];
  std::snprintf(path, sizeof path, "%s/frame-%06d.ppm", w.script.folder.c_str(), frame);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", w.script.width, w.script.height);
  std::vector<unsigned char> row(width * 3);
  // The pixels come bottom row first and a PPM starts at the top, so the rows are written from
  // height - 1 down to 0. Testing before the decrement ends the loop at row 0 without the unsigned
  // index wrapping inside it. The fourth byte of each pixel, alpha, is dropped.
  for (std::size_t y = height; y-- > 0;) {
    for (std::size_t x = 0; x < width; ++x)
      for (std::size_t c = 0; c < 3; ++c) row[x * 3 + c] = rgba[(y * width + x) * 4 + c];
    std::fwrite(row.data(), 1, row.size(), file);
  }
  std::fclose(file);
}

}  // namespace

void readOffscreenScript(OffscreenWindow& window, const char* name) {
  window.script = readScriptedRun(std::getenv(name));
}

// Returns 1, the only window number there is, or 0 with the reason in `failure`.
int createOffscreenWindow(OffscreenWindow& w, const OffscreenApi& api) {
  if (!w.windowSystemReady || w.window != 0) {
    w.failure = windowFailureText(WindowFailure::notInitialised, "glutInit was not called first, or the window exists");
    return 0;
  }
  if (w.script.windowFails) {
    w.failure = windowFailureText(WindowFailure::noDisplay, "the script says the window fails");
    return 0;
  }
  // EGL is not touched unless stackLimitProblem returns an empty text.
  w.failure = stackLimitProblem();
  if (w.failure.empty()) w.failure = openSurfaceless(w, api);
  if (!w.failure.empty()) return 0;
  w.window = 1;
  return w.window;
}

// The context is released first, because EGL puts off destroying one that is still current.
// Resetting the display at the end makes a second call do nothing.
void closeOffscreenWindow(OffscreenWindow& w) {
  if (w.display == EGL_NO_DISPLAY) return;
  eglMakeCurrent(w.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (w.context != EGL_NO_CONTEXT) eglDestroyContext(w.display, w.context);
  if (w.surface != EGL_NO_SURFACE) eglDestroySurface(w.display, w.surface);
  eglTerminate(w.display);
  eglReleaseThread();
  w.display = EGL_NO_DISPLAY;
}

void runOffscreenLoop(OffscreenWindow& w) {
  if (w.window != 0) runScriptedLoop(w.script, w.callbacks, w.turn);
}

// The surface has one buffer; no one watches, so there is no pace to keep.
void finishOffscreenFrame(OffscreenWindow& w, ReadRgbaPixels readPixels) {
  if (w.window == 0) return;
  // The count is tested before it is raised, so the first frame is number 0 and goes to
  // frame-000000.ppm if the script wants it.
  if (w.script.captures(w.framesDrawn)) saveFrame(w, w.framesDrawn, readPixels);
  ++w.framesDrawn;
}
