// The window operations over freeglut. freeglut ends the process itself on
// errors it cannot recover from, so each call here makes sure that freeglut
// is ready for it first; the backend never ends the process on its own.
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <cstdio>
#include <new>

#include "platform/freeglut_glx/display_probe.h"
#include "platform/freeglut_glx/freeglut_glx.h"
#include "platform/freeglut_glx/freeglut_start.h"
#include "platform/freeglut_glx/full_screen.h"
#include "platform/freeglut_glx/swap_control.h"
#include "platform/freeglut_glx/window_identity.h"
#include "platform/freeglut_glx/window_limits.h"
#include "platform/freeglut_glx/x_faults.h"
#include "platform/tinygl/nearest_int.h"
#include "platform/tinygl/stack_limit.h"
#include "platform/tinygl/window_failure.h"

namespace {

bool hasWindow(GlContext context) { return context->window != 0; }

// The context of the one window, for freeglut's callbacks, which get none.
GlContext windowContext = nullptr;

// A window nobody can see needs no frames: while it rests, freeglut's loop
// is left without an idle callback and so waits for events. Seen again, the
// program's idle callback asks for frames as before.
void followRest(GlContext context, WindowRest rest) {
  const bool wasResting = context->rest.resting();
  context->rest = rest;
  if (xConnectionIsLost()) return;  // the loop is only to end now
  if (rest.resting() != wasResting) glutIdleFunc(rest.resting() ? nullptr : context->idle);
}

// Ends the program from the main loop, at its next turn, once the X
// library has let go.
void endFromTheLoop() { glutIdleFunc(endAfterXFault); }

// Unmapped or iconified, freeglut says hidden; fully covered by another
// window (X without a compositor tells that), fully covered.
void followWindowStatus(int status) {
  GlContext context = windowContext;
  if (context == nullptr) return;
  if (status == GLUT_HIDDEN) checkWatchedWindow();
  WindowRest rest = context->rest;
  rest.hidden = status == GLUT_HIDDEN;
  rest.covered = status == GLUT_FULLY_COVERED;
  followRest(context, rest);
}

// Whether any of the window lies on the screen, from where it is and its size.
void followPlace(GlContext context) {
  const int x = glutGet(GLUT_WINDOW_X);
  const int y = glutGet(GLUT_WINDOW_Y);
  WindowRest rest = context->rest;
  rest.offScreen = x + context->width <= 0 || y + context->height <= 0 ||
                   x >= glutGet(GLUT_SCREEN_WIDTH) || y >= glutGet(GLUT_SCREEN_HEIGHT);
  followRest(context, rest);
}

void followPosition(int, int) {
  if (windowContext != nullptr) followPlace(windowContext);
}

// A window too large to draw rests; said once, on the first time.
void followSize(GlContext context, int width, int height) {
  WindowRest rest = context->rest;
  rest.tooLarge = tooLargeToDraw(width, height);
  if (rest.tooLarge && !context->saidTooLarge) {
    context->saidTooLarge = true;
    std::fprintf(stderr,
                 "plenara: the window is %d x %d, too large to draw (its framebuffer would take over 4 GiB); "
                 "it draws again when it is smaller\n",
                 width, height);
  }
  followRest(context, rest);
}

// The program's reshape callback, told first where the window now is.
void followReshape(int width, int height) {
  GlContext context = windowContext;
  if (context == nullptr) return;
  context->width = width;
  context->height = height;
  followPlace(context);
  followSize(context, width, height);
  if (context->reshape != nullptr) context->reshape(width, height);
}

// The program's display callback, unless the window is too large to draw.
void followDisplay() {
  GlContext context = windowContext;
  if (context != nullptr && context->display != nullptr && !context->rest.tooLarge) context->display();
}

// Keys that type no character are the backend's: F11 is full screen.
void followSpecialKey(int key, int, int) {
  if (key == GLUT_KEY_F11) toggleFullScreen();
}

}  // namespace

GlContext createFreeglutGlxContext(Library*) { return new (std::nothrow) GlContextState; }

void destroyFreeglutGlxContext(GlContext context) {
  // freeglut tears itself down when its main loop returns; otherwise (exit
  // from a callback, or before the loop) it is done here.
  // After a fault of the X connection, nothing of it is touched again.
  const bool connected = !xConnectionIsLost();
  if (connected && context->windowSystemReady && glutGet(GLUT_INIT_STATE)) glutExit();
  if (windowContext == context) windowContext = nullptr;
  delete context;
}

void adapted_glViewport(GlContext, GLfloat x, GLfloat y, GLfloat width, GLfloat height) {
  glViewport(nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
}

// freeglut opens its X connection in glutInit and ends the process when
// the display does not answer, has no GLX, offers no visual or cannot make
// a context. So glutInit and the settings before the window wait for it:
// the backend's own connection checks all of that first, and stays open
// until freeglut's is (display_probe.h says why).
void adapted_glutInit(GlContext context, int* argc, char** argv) {
  WindowRequest& request = context->request;
  if (request.initialised) return;
  request = {true, argc, argv};
  context->pace = paceFromEnvironment();
  watchForXFaults(endFromTheLoop);
}

void adapted_glutInitWindowPosition(GlContext context, int x, int y) {
  context->request.positionGiven = true;
  context->request.x = x;
  context->request.y = y;
}

void adapted_glutInitWindowSize(GlContext context, int width, int height) {
  context->request.sizeGiven = true;
  context->request.width = width;
  context->request.height = height;
}

void adapted_glutInitDisplayMode(GlContext context, unsigned int mode) {
  context->request.displayModeGiven = true;
  context->request.displayMode = mode;
}

int adapted_glutCreateWindow(GlContext context, const char* title) {
  if (!context->windowFailure.empty()) return 0;
  if (!context->request.initialised || hasWindow(context)) {
    context->windowFailure = windowFailureText(
        WindowFailure::notInitialised, hasWindow(context) ? "the program has its window already"
                                                          : "glutInit was not called first");
    return 0;
  }
  context->windowFailure = stackLimitProblem();
  if (!context->windowFailure.empty()) return 0;
  Display* held = openCheckedDisplay(context->request.displayMode, context->windowFailure);
  if (held == nullptr) return 0;
  context->window = startFreeglutWithWindow(context->request, title, context->windowSystemReady,
                                            context->windowFailure, held);
  closeCheckedDisplay(held);
  if (hasWindow(context)) {
    Display* display = glXGetCurrentDisplay();
    watchConnection(ConnectionNumber(display), DisplayString(display));
    syncSwapsToRefresh();
    giveWindowItsIdentity(title);
    watchWindow(glXGetCurrentDrawable());
    limitCurrentWindowSize();
    windowContext = context;
    glutWindowStatusFunc(followWindowStatus);
    glutPositionFunc(followPosition);
    glutReshapeFunc(followReshape);
    glutSpecialFunc(followSpecialKey);
  }
  return context->window;
}

const char* adapted_tinyglWindowFailureReason(GlContext context) {
  return context->windowFailure.empty() ? nullptr : context->windowFailure.c_str();
}

void adapted_glutDisplayFunc(GlContext context, void (*callback)()) {
  if (!hasWindow(context)) return;
  context->display = callback;
  glutDisplayFunc(followDisplay);
}

void adapted_glutIdleFunc(GlContext context, void (*callback)()) {
  if (!context->windowSystemReady) return;
  context->idle = callback;
  if (!context->rest.resting() && !xConnectionIsLost()) glutIdleFunc(callback);
}

void adapted_glutReshapeFunc(GlContext context, void (*callback)(int, int)) {
  if (hasWindow(context)) context->reshape = callback;
}

void adapted_glutKeyboardFunc(GlContext context, void (*callback)(unsigned char, int, int)) {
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
// made. The frame is shown at its tick.
void adapted_glutSwapBuffers(GlContext context) {
  if (!hasWindow(context) || xConnectionIsLost()) return;
  showAtPace(context->pace, swapCurrentBuffers);
}
