// The capture backend's window operations: an EGL context on Mesa's
// surfaceless platform with an off-screen surface of the script's size, and
// the scripted GLUT loop.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/egl_capture/egl_capture.h"
#include "platform/tinygl/nearest_int.h"
#include "platform/tinygl/window_failure.h"

namespace {

std::string openSurfaceless(GlContextState& s) {
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr)
    return windowFailureText(WindowFailure::noOpenGl, "EGL cannot choose a platform");
  s.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, nullptr, nullptr))
    return windowFailureText(WindowFailure::noDisplay,
                             "EGL has no surfaceless platform (Mesa's EGL is needed)");
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                               EGL_DEPTH_SIZE, (s.displayMode & tinyglModeDepth) ? 24 : 0, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  if (!eglChooseConfig(s.display, attributes, &config, 1, &count) || count == 0)
    return windowFailureText(WindowFailure::noVisual,
                             "EGL offers no configuration with the buffers the program needs");
  if (!eglBindAPI(EGL_OPENGL_API)) return windowFailureText(WindowFailure::noOpenGl, "EGL has no OpenGL");
  const EGLint size[] = {EGL_WIDTH, s.script.width, EGL_HEIGHT, s.script.height, EGL_NONE};
  s.surface = eglCreatePbufferSurface(s.display, config, size);
  s.context = eglCreateContext(s.display, config, EGL_NO_CONTEXT, nullptr);
  if (s.surface == EGL_NO_SURFACE || s.context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(s.display, s.surface, s.surface, s.context))
    return windowFailureText(WindowFailure::noContext,
                             "EGL could not make an off-screen surface and context");
  return {};
}

// Frame `frame` as a binary PPM, top row first.
void saveFrame(const GlContextState& s, int frame) {
  const auto rowBytes = static_cast<std::size_t>(s.script.width) * 3;
  std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(s.script.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.script.width, s.script.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  char path[4096];
  std::snprintf(path, sizeof path, "%s/frame-%06d.ppm", s.script.folder.c_str(), frame);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", s.script.width, s.script.height);
  for (int row = s.script.height - 1; row >= 0; --row)
    std::fwrite(&pixels[static_cast<std::size_t>(row) * rowBytes], 1, rowBytes, file);
  std::fclose(file);
}

}  // namespace

GlContext createEglCaptureContext(Library*) {
  GlContextState* s = new (std::nothrow) GlContextState;
  if (s != nullptr) s->script = readScriptedRun(std::getenv("TINYGL_CAPTURE_SCRIPT"));
  return s;
}

void destroyEglCaptureContext(GlContext context) {
  if (context->display != EGL_NO_DISPLAY) {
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
  if (!context->windowSystemReady || context->window != 0) {
    context->failure = windowFailureText(WindowFailure::notInitialised,
                                         "glutInit was not called first, or the window exists");
    return 0;
  }
  if (context->script.windowFails) {
    context->failure = windowFailureText(WindowFailure::noDisplay, "the script says the window fails");
    return 0;
  }
  context->failure = openSurfaceless(*context);
  if (!context->failure.empty()) return 0;
  context->window = 1;
  return context->window;
}

const char* adapted_tinyglWindowFailureReason(GlContext context) {
  return context->failure.empty() ? nullptr : context->failure.c_str();
}

void adapted_glutDisplayFunc(GlContext context, void (*callback)()) { context->callbacks.display = callback; }
void adapted_glutIdleFunc(GlContext context, void (*callback)()) { context->callbacks.idle = callback; }
void adapted_glutReshapeFunc(GlContext context, void (*callback)(int, int)) {
  context->callbacks.reshape = callback;
}
void adapted_glutKeyboardFunc(GlContext context, void (*callback)(unsigned char, int, int)) {
  context->callbacks.keyboard = callback;
}

void adapted_glutMainLoop(GlContext context) {
  if (context->window != 0) runScriptedLoop(context->script, context->callbacks, context->turn);
}

void adapted_glutPostRedisplay(GlContext context) { context->callbacks.redisplayPosted = true; }

// The surface has one buffer; a frame is done when the program swaps. No
// one watches, so there is no pace to keep.
void adapted_glutSwapBuffers(GlContext context) {
  if (context->window == 0) return;
  if (context->script.captures(context->framesDrawn)) saveFrame(*context, context->framesDrawn);
  ++context->framesDrawn;
}
