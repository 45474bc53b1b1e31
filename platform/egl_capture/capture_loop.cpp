// The capture library's window operations: an EGL context on Mesa's
// surfaceless platform with an off-screen surface of the window's size, and
// a GLUT loop that runs the script frame by frame instead of waiting for
// events or a clock.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/freeglut_std.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/egl_capture/capture_library.h"
#include "platform/tinygl/nearest_int.h"

namespace {

// Returns nullptr on success or a fixed text on failure. What was opened before a failure stays in
// s, and destroyCaptureContext closes it from there.
const char* openSurfaceless(GlContextState& s) {
  // This is an extension function, so its address has to be asked for at run time and may be
  // missing.
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return "EGL cannot choose a platform";
  s.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, nullptr, nullptr))
    return "EGL has no surfaceless platform (Mesa's EGL is needed)";
  // The depth size depends on displayMode, so the program's glutInitDisplayMode must come before
  // glutCreateWindow: with GLUT_DEPTH at least 24 bits are asked for, while 0 leaves depth
  // optional.
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                               EGL_DEPTH_SIZE, (s.displayMode & GLUT_DEPTH) ? 24 : 0, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, leaving count at 0, hence the second test.
  if (!eglChooseConfig(s.display, attributes, &config, 1, &count) || count == 0)
    return "EGL offers no configuration with the buffers the program needs";
  // eglCreateContext makes a context for the API bound at that time, and EGL starts with OpenGL
  // ES, so this has to come first.
  if (!eglBindAPI(EGL_OPENGL_API)) return "EGL has no OpenGL";
  const EGLint size[] = {EGL_WIDTH, s.script.width, EGL_HEIGHT, s.script.height, EGL_NONE};
  s.surface = eglCreatePbufferSurface(s.display, config, size);
  s.context = eglCreateContext(s.display, config, EGL_NO_CONTEXT, nullptr);
  if (s.surface == EGL_NO_SURFACE || s.context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(s.display, s.surface, s.surface, s.context))
    return "EGL could not make an off-screen surface and context";
  return nullptr;
}

// Frame `frame` as a binary PPM, top row first.
void saveFrame(const GlContextState& s, int frame) {
  const auto rowBytes = static_cast<std::size_t>(s.script.width) * 3;
  std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(s.script.height));
  // The default alignment of 4 would pad rows: at width 639 a row has 1917 bytes but GL would
  // space rows 1920 apart, overrunning pixels and breaking the row arithmetic below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.script.width, s.script.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  char path[4096];
  std::snprintf(path, sizeof path, "%s/frame-%06d.ppm", s.script.folder.c_str(), frame);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", s.script.width, s.script.height);
  // glReadPixels delivers the bottom row first and a PPM starts at the top, so rows are written
  // from last to first.
  for (int row = s.script.height - 1; row >= 0; --row)
    std::fwrite(&pixels[static_cast<std::size_t>(row) * rowBytes], 1, rowBytes, file);
  std::fclose(file);
}

// Keys with the same frame all go out, in script order; without a keyboard callback they are
// dropped.
void deliverKeys(const GlContextState& s, int frame) {
  for (const CaptureScript::Key& key : s.script.keys)
    if (key.frame == frame && s.keyboard != nullptr) s.keyboard(key.code, 0, 0);
}

}  // namespace

GlContext createCaptureContext(Library*) {
  GlContextState* s = new (std::nothrow) GlContextState;
  // The script is read once, here, so the environment must be set before the context is created.
  // An unset variable gives the defaults, which run no frames.
  if (s != nullptr) s->script = readCaptureScript(std::getenv("TINYGL_CAPTURE_SCRIPT"));
  return s;
}

void destroyCaptureContext(GlContext context) {
  if (context->display != EGL_NO_DISPLAY) {
    // A context that is still current is not destroyed until it is released, so it is unbound
    // first.
    eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context->context != EGL_NO_CONTEXT) eglDestroyContext(context->display, context->context);
    if (context->surface != EGL_NO_SURFACE) eglDestroySurface(context->display, context->surface);
    eglTerminate(context->display);
    eglReleaseThread();
  }
  delete context;
}

void adapted_glViewport(GlContext, GLfloat x, GLfloat y, GLfloat width, GLfloat height) {
  glViewport(nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
}

void adapted_glutInit(GlContext context, int*, char**) { context->windowSystemReady = true; }
void adapted_glutInitWindowPosition(GlContext, int, int) {}
// The surface has the script's size, whatever the program asks for.
void adapted_glutInitWindowSize(GlContext, int, int) {}
void adapted_glutInitDisplayMode(GlContext context, unsigned int mode) { context->displayMode = mode; }

int adapted_glutCreateWindow(GlContext context, const char*) {
  // Needs glutInit first and allows one window per context; 0 means no window was made.
  if (!context->windowSystemReady || context->window != 0) return 0;
  if (const char* failure = openSurfaceless(*context)) {
    context->failure = failure;
    return 0;
  }
  context->window = 1;
  return context->window;
}

const char* adapted_tinyglWindowFailureReason(GlContext context) {
  return context->failure.empty() ? nullptr : context->failure.c_str();
}

void adapted_glutDisplayFunc(GlContext context, void (*callback)()) { context->displayCallback = callback; }
void adapted_glutIdleFunc(GlContext context, void (*callback)()) { context->idle = callback; }
void adapted_glutReshapeFunc(GlContext context, void (*callback)(int, int)) { context->reshape = callback; }
void adapted_glutKeyboardFunc(GlContext context, void (*callback)(unsigned char, int, int)) {
  context->keyboard = callback;
}

// One frame a turn: the keys due before it, the idle callback, and the
// display callback when a redisplay was asked for.
void adapted_glutMainLoop(GlContext context) {
  if (context->window == 0) return;
  if (context->reshape != nullptr) context->reshape(context->script.width, context->script.height);
  for (int turn = 0; turn < context->script.frames; ++turn) {
    deliverKeys(*context, turn);
    if (context->idle != nullptr) context->idle();
    if (context->redisplayPosted && context->displayCallback != nullptr) {
      // Cleared before the callback, so that a glutPostRedisplay made while drawing asks for the
      // next turn instead of being wiped.
      context->redisplayPosted = false;
      context->displayCallback();
    }
  }
}

void adapted_glutPostRedisplay(GlContext context) { context->redisplayPosted = true; }

// The surface has one buffer; a frame is done when the program swaps.
void adapted_glutSwapBuffers(GlContext context) {
  if (context->window == 0) return;
  // framesDrawn counts swaps from 0, while keys go by loop turns; the numbers agree as long as
  // each turn swaps once. With capture=2-6/2, swaps 2, 4 and 6 are saved.
  if (context->script.captures(context->framesDrawn)) saveFrame(*context, context->framesDrawn);
  ++context->framesDrawn;
}
