// The capture backend's window operations: the off-screen window with a
// context of the system's OpenGL.
#include <EGL/egl.h>
#include <GL/gl.h>

#include <new>

#include "platform/egl_capture/egl_capture.h"
#include "platform/tinygl/nearest_int.h"

namespace {

// There is no attribute list for the context, where egl_es3 has one asking for version 3. The API
// and the renderable bit must name the same kind of GL.
constexpr OffscreenApi systemOpenGl = {EGL_OPENGL_API, EGL_OPENGL_BIT, nullptr, "OpenGL"};

// Fills width × height × 4 bytes, bottom row first: 640 × 480 needs 1,228,800. The alignment is
// set on each read because the program draws in the same context and may have chosen another.
void readPixels(int width, int height, unsigned char* rgba) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace

GlContext createEglCaptureContext(Library*) {
  GlContextState* s = new (std::nothrow) GlContextState;
  if (s != nullptr) readOffscreenScript(s->window, "TINYGL_CAPTURE_SCRIPT");
  return s;
}

void destroyEglCaptureContext(GlContext context) {
  // The window is a member of the context, so it is closed before the delete ends its life.
  closeOffscreenWindow(context->window);
  delete context;
}

void adapted_glViewport(GlContext, GLfloat x, GLfloat y, GLfloat width, GLfloat height) {
  glViewport(nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
}

void adapted_glutInit(GlContext context, int*, char**) { context->window.windowSystemReady = true; }
void adapted_glutInitWindowPosition(GlContext, int, int) {}
// The surface has the script's size, whatever the program asks for.
void adapted_glutInitWindowSize(GlContext, int, int) {}
void adapted_glutInitDisplayMode(GlContext context, unsigned int mode) { context->window.displayMode = mode; }

int adapted_glutCreateWindow(GlContext context, const char*) {
  return createOffscreenWindow(context->window, systemOpenGl);
}

// The pointer leads into the context's own string, so it holds until failure changes or the
// context is destroyed.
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
// Sets a flag and draws nothing itself, so a callback may call it.
void adapted_glutPostRedisplay(GlContext context) { context->window.callbacks.redisplayPosted = true; }
// Passing readPixels lets the shared off-screen window read the frame through this backend's GL.
void adapted_glutSwapBuffers(GlContext context) { finishOffscreenFrame(context->window, readPixels); }
