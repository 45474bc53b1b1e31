// The egl_es3 backend's window operations: the off-screen window with an
// OpenGL ES 3.0 context, on which the core starts its drawing.
#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <new>

#include "platform/egl_es3/egl_es3.h"
#include "platform/fixed_function/es3_drawing.h"
#include "platform/tinygl/nearest_int.h"
#include "platform/tinygl/window_failure.h"

namespace {

// EGL reads this as pairs of name and value up to EGL_NONE; without a version it would default to
// OpenGL ES 1.
constexpr EGLint es3Context[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
constexpr OffscreenApi openGlEs3 = {EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, es3Context, "OpenGL ES 3"};

// RGBA with unsigned bytes is a pair OpenGL ES guarantees for reading an ordinary colour buffer;
// RGB is not. The buffer must hold four bytes per pixel.
void readPixels(int width, int height, unsigned char* rgba) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace

GlContext createEglEs3Context(Library*) {
  GlContextState* s = new (std::nothrow) GlContextState;
  if (s != nullptr) readOffscreenScript(s->window, "TINYGL_CAPTURE_SCRIPT");
  return s;
}

void destroyEglEs3Context(GlContext context) {
  // The core gets its drawing when glutCreateWindow succeeds, so a context that never had a window
  // skips this part.
  if (context->core.drawing != nullptr) {
    // releaseCore frees the meshes through the drawing, so the drawing must still be running. Both
    // steps come before closeOffscreenWindow, since freeing GL objects needs a current context.
    releaseCore(context->core);
    stopEs3Drawing();
  }
  closeOffscreenWindow(context->window);
  delete context;
}

void adapted_glViewport(GlContext context, GLfloat x, GLfloat y, GLfloat width, GLfloat height) {
  coreViewport(context->core, nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
}

void adapted_glutInit(GlContext context, int*, char**) { context->window.windowSystemReady = true; }
void adapted_glutInitWindowPosition(GlContext, int, int) {}
// The surface has the script's size, whatever the program asks for.
void adapted_glutInitWindowSize(GlContext, int, int) {}
void adapted_glutInitDisplayMode(GlContext context, unsigned int mode) { context->window.displayMode = mode; }

// Each step needs the one before: the window brings the GL context, startEs3Drawing builds on it,
// and initialiseCore takes the drawing. If either of the first two fails, the result is 0.
int adapted_glutCreateWindow(GlContext context, const char*) {
  if (createOffscreenWindow(context->window, openGlEs3) == 0) return 0;
  std::string failure;
  const CoreDrawing* drawing = startEs3Drawing(failure);
  if (drawing == nullptr) {
    // The window exists but cannot be drawn on, so it is undone, with the reason kept for
    // adapted_tinyglWindowFailureReason.
    context->window.failure = windowFailureText(WindowFailure::noOpenGl, failure);
    closeOffscreenWindow(context->window);
    context->window.window = 0;
    return 0;
  }
  // The core keeps a pointer to the drawing, not a copy, so the drawing must stay valid until
  // releaseCore has run.
  initialiseCore(context->core, *drawing);
  return context->window.window;
}

const char* adapted_tinyglWindowFailureReason(GlContext context) {
  return context->window.failure.empty() ? nullptr : context->window.failure.c_str();
}

void adapted_glutDisplayFunc(GlContext context, void (*callback)()) { context->window.callbacks.display = callback; }
void adapted_glutIdleFunc(GlContext context, void (*callback)()) { context->window.callbacks.idle = callback; }
void adapted_glutReshapeFunc(GlContext context, void (*callback)(int, int)) {
  context->window.callbacks.reshape = callback;
}
void adapted_glutKeyboardFunc(GlContext context, void (*callback)(unsigned char, int, int)) {
  context->window.callbacks.keyboard = callback;
}
void adapted_glutMainLoop(GlContext context) { runOffscreenLoop(context->window); }
void adapted_glutPostRedisplay(GlContext context) { context->window.callbacks.redisplayPosted = true; }
void adapted_glutSwapBuffers(GlContext context) { finishOffscreenFrame(context->window, readPixels); }
