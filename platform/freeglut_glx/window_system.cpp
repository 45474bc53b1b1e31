// The window operations over freeglut. freeglut ends the process itself on
// errors it cannot recover from, so each call here makes sure that freeglut
// is ready for it first; the library never ends the process on its own.
#include <GL/freeglut.h>

#include <new>

#include "platform/freeglut_glx/display_probe.h"
#include "platform/freeglut_glx/swap_control.h"
#include "platform/freeglut_glx/system_library.h"
#include "platform/freeglut_glx/window_identity.h"
#include "platform/tinygl/nearest_int.h"

namespace {

bool hasWindow(GlContext context) { return context->window != 0; }

// The context of the one window, for freeglut's callbacks, which get none.
GlContext windowContext = nullptr;

// A window nobody can see needs no frames: while it is unmapped or iconified
// freeglut's loop is left without an idle callback and so waits for events.
// Shown again, the program's idle callback asks for frames as before.
void followWindowStatus(int status) {
  GlContext context = windowContext;
  if (context == nullptr) return;
  const bool hidden = status == GLUT_HIDDEN;
  if (hidden == context->hidden) return;
  context->hidden = hidden;
  glutIdleFunc(hidden ? nullptr : context->idle);
}

}  // namespace

GlContext createSystemGlContext(Library*) { return new (std::nothrow) GlContextState; }

void destroySystemGlContext(GlContext context) {
  // freeglut tears itself down when its main loop returns; otherwise (exit
  // from a callback, or before the loop) it is done here.
  if (context->windowSystemReady && glutGet(GLUT_INIT_STATE)) glutExit();
  if (windowContext == context) windowContext = nullptr;
  disconnectFromDisplay(context->probe);
  delete context;
}

void adapted_glViewport(GlContext, GLfloat x, GLfloat y, GLfloat width,
                        GLfloat height) {
  glViewport(nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
}

// freeglut ends the process when the display does not answer or has no
// GLX, so it is asked only once the probe has seen both.
void adapted_glutInit(GlContext context, int* argc, char** argv) {
  if (context->windowSystemReady || context->probe != nullptr) return;
  context->probe = connectToDisplay(context->windowFailure);
  if (context->probe == nullptr) return;
  context->windowFailure = glxProblem(context->probe);
  if (!context->windowFailure.empty()) {
    disconnectFromDisplay(context->probe);
    context->probe = nullptr;
    return;
  }

  // freeglut needs an argument count and vector; the program hands none of
  // its command line over, so it gets an empty one.
  int emptyCount = 0;
  char* emptyVector[] = {nullptr};
  if (argc == nullptr || argv == nullptr) {
    argc = &emptyCount;
    argv = emptyVector;
  }
  glutInit(argc, argv);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  context->windowSystemReady = true;
}

void adapted_glutInitWindowPosition(GlContext, int x, int y) {
  glutInitWindowPosition(x, y);
}

void adapted_glutInitWindowSize(GlContext, int width, int height) {
  glutInitWindowSize(width, height);
}

void adapted_glutInitDisplayMode(GlContext, unsigned int mode) {
  glutInitDisplayMode(mode);
}

// freeglut ends the process when it finds no visual or cannot make a
// context, so the probe tries both first.
int adapted_glutCreateWindow(GlContext context, const char* title) {
  if (!context->windowSystemReady || hasWindow(context)) return 0;
  context->windowFailure = windowProblem(
      context->probe, static_cast<unsigned int>(glutGet(GLUT_INIT_DISPLAY_MODE)));
  if (!context->windowFailure.empty()) return 0;
  context->window = glutCreateWindow(title);
  if (hasWindow(context)) {
    syncSwapsToRefresh();
    giveWindowItsIdentity();
    windowContext = context;
    glutWindowStatusFunc(followWindowStatus);
  }
  disconnectFromDisplay(context->probe);
  context->probe = nullptr;
  return context->window;
}

const char* adapted_tinyglWindowFailureReason(GlContext context) {
  return context->windowFailure.empty() ? nullptr : context->windowFailure.c_str();
}

void adapted_glutDisplayFunc(GlContext context, void (*callback)()) {
  if (hasWindow(context)) glutDisplayFunc(callback);
}

void adapted_glutIdleFunc(GlContext context, void (*callback)()) {
  if (!context->windowSystemReady) return;
  context->idle = callback;
  if (!context->hidden) glutIdleFunc(callback);
}

void adapted_glutReshapeFunc(GlContext context, void (*callback)(int, int)) {
  if (hasWindow(context)) glutReshapeFunc(callback);
}

void adapted_glutKeyboardFunc(GlContext context,
                              void (*callback)(unsigned char, int, int)) {
  if (hasWindow(context)) glutKeyboardFunc(callback);
}

void adapted_glutMainLoop(GlContext context) {
  if (!hasWindow(context)) return;
  glutMainLoop();
  // freeglut has closed its window and released itself.
  windowContext = nullptr;
  context->window = 0;
  context->windowSystemReady = false;
}

void adapted_glutPostRedisplay(GlContext context) {
  if (hasWindow(context)) glutPostRedisplay();
}

// Straight to GLX: freeglut's own glutSwapBuffers issues a glFlush of its
// own first, which GL tracing tools would see as a call the program never
// made.
void adapted_glutSwapBuffers(GlContext context) {
  if (hasWindow(context)) swapCurrentBuffers();
}
