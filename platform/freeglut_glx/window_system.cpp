// The X11 window system over freeglut and GLX: the primitives the window
// policy runs the program's window on. freeglut ends the process itself on
// errors it cannot recover from, so each step here makes sure freeglut is
// ready for it first; its callbacks only tell the policy what happened.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <poll.h>

#include <cerrno>

#include "platform/freeglut_glx/display_probe.h"
#include "platform/freeglut_glx/freeglut_start.h"
#include "platform/freeglut_glx/full_screen.h"
#include "platform/freeglut_glx/size_hints.h"
#include "platform/freeglut_glx/swap_control.h"
#include "platform/freeglut_glx/window_identity.h"
#include "platform/freeglut_glx/x_faults.h"
#include "platform/policy/window_system.h"

namespace freeglut_glx {

namespace {

struct X11Window final : WindowSystemState {
  Display* held = nullptr;  // the check's connection, until freeglut's is open
  bool freeglutReady = false;
  Display* display = nullptr;  // freeglut's connection, once the window is made
  int width = 0, height = 0;
  WindowVisibility visibility;
  WindowEvents heard;  // what freeglut's callbacks told, for the policy

  ~X11Window() override;
};

// The state of the window freeglut's callbacks tell of: they carry no data
// of ours. It is the policy's, and this only points at it while it lives.
X11Window* heardWindow = nullptr;

X11Window& x11Of(WindowSystemState& state) { return static_cast<X11Window&>(state); }

void tell(WindowEvent event) {
  if (heardWindow != nullptr) heardWindow->heard.push_back(std::move(event));
}

void tellVisibility(const WindowVisibility& visibility) {
  heardWindow->visibility = visibility;
  tell(visibilityEvent(visibility));
}

// Unmapped or iconified, freeglut says hidden; fully covered by another
// window (X without a compositor tells that), fully covered.
void followWindowStatus(int status) {
  if (status == GLUT_HIDDEN) checkWatchedWindow();
  if (heardWindow == nullptr) return;
  WindowVisibility visibility = heardWindow->visibility;
  visibility.hidden = status == GLUT_HIDDEN;
  visibility.covered = status == GLUT_FULLY_COVERED;
  tellVisibility(visibility);
}

// Whether any of the window lies on the screen, from where it is and its size.
void followPlace() {
  if (heardWindow == nullptr) return;
  const X11Window& x11 = *heardWindow;
  const int x = glutGet(GLUT_WINDOW_X);
  const int y = glutGet(GLUT_WINDOW_Y);
  WindowVisibility visibility = x11.visibility;
  visibility.offScreen = x + x11.width <= 0 || y + x11.height <= 0 || x >= glutGet(GLUT_SCREEN_WIDTH) ||
                         y >= glutGet(GLUT_SCREEN_HEIGHT);
  if (visibility.offScreen != x11.visibility.offScreen) tellVisibility(visibility);
}

void followPosition(int, int) { followPlace(); }

void followReshape(int width, int height) {
  if (heardWindow == nullptr) return;
  heardWindow->width = width;
  heardWindow->height = height;
  tell(reshapeEvent(width, height));
  followPlace();
}

void followDisplay() { tell(eventOf(WindowEvent::Kind::expose)); }

void followKey(unsigned char key, int x, int y) { tell(keyEvent(key, x, y)); }

// Keys that type no character are the backend's: F11 is full screen.
void followSpecialKey(int key, int, int) {
  if (key == GLUT_KEY_F11) tell(eventOf(WindowEvent::Kind::fullScreen));
}

void followClose() { tell(eventOf(WindowEvent::Kind::close)); }

void listenToFreeglut() {
  glutDisplayFunc(followDisplay);
  glutReshapeFunc(followReshape);
  glutKeyboardFunc(followKey);
  glutSpecialFunc(followSpecialKey);
  glutWindowStatusFunc(followWindowStatus);
  glutPositionFunc(followPosition);
  glutCloseFunc(followClose);
}

// Until the X library holds an event or the connection has something to read.
void waitForTheServer(Display* display) {
  if (XPending(display) > 0) return;
  pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  while (poll(&connection, 1, -1) < 0 && errno == EINTR) {
  }
}

std::unique_ptr<WindowSystemState> newState() {
  auto state = std::make_unique<X11Window>();
  heardWindow = state.get();
  return state;
}

MaybeWindowFailure connect(WindowSystemState& state, const WindowRequest& request) {
  watchForXFaults();
  MaybeWindowFailure failure;
  x11Of(state).held = openCheckedDisplay(request.displayMode, failure);
  return failure;
}

MaybeWindowFailure makeWindow(WindowSystemState& state, const WindowRequest& request, const char* title,
                              WindowGl& gl) {
  X11Window& x11 = x11Of(state);
  gl = WindowGl::openGl;
  MaybeWindowFailure failure;
  const int window = startFreeglutWithWindow(request, title, x11.freeglutReady, failure, x11.held);
  closeCheckedDisplay(x11.held);
  x11.held = nullptr;
  if (window == 0) return failure;
  x11.display = glXGetCurrentDisplay();
  watchConnection(ConnectionNumber(x11.display), DisplayString(x11.display));
  syncSwapsToRefresh();
  giveWindowItsIdentity(title);
  watchWindow(glXGetCurrentDrawable());
  listenToFreeglut();
  return {};
}

void takeEvents(WindowSystemState& state, WindowEvents& events, bool wait) {
  X11Window& x11 = x11Of(state);
  if (!xConnectionIsLost()) {
    if (wait) waitForTheServer(x11.display);
    glutMainLoopEvent();
  }
  for (WindowEvent& event : x11.heard) events.push_back(std::move(event));
  x11.heard.clear();
  if (xRequestWasRefused()) events.push_back(lostEvent(refusedRequestLine()));
}

bool readyForFrame(WindowSystemState&) { return true; }

// Straight to GLX: freeglut's own glutSwapBuffers issues a glFlush of its
// own first, which GL tracing tools would see as a call the program never
// made.
void swapBuffers(WindowSystemState&) {
  if (!xConnectionIsLost()) swapCurrentBuffers();
}

void toggleFullScreen(WindowSystemState&) {
  if (!xConnectionIsLost()) toggleCurrentWindowFullScreen();
}

void limitWindowSize(WindowSystemState&, int largestWidth, int largestHeight) {
  limitCurrentWindowSize(largestWidth, largestHeight);
}

// freeglut tears itself down when its window is closed, and here otherwise
// (an exit from a callback, a window that failed); after a fault of the X
// connection nothing of it is touched again.
X11Window::~X11Window() {
  closeCheckedDisplay(held);
  if (!xConnectionIsLost() && freeglutReady && glutGet(GLUT_INIT_STATE)) glutExit();
  watchConnection(-1, nullptr);  // closed: its number may be another file's next
  if (heardWindow == this) heardWindow = nullptr;
}

}  // namespace

extern const WindowSystem windowSystem = {.name = "x11",
                                          .pacing = FramePacing::atSwap,
                                          .glInProcess = true,
                                          .newState = &newState,
                                          .connect = &connect,
                                          .makeWindow = &makeWindow,
                                          .takeEvents = &takeEvents,
                                          .readyForFrame = &readyForFrame,
                                          .swapBuffers = &swapBuffers,
                                          .toggleFullScreen = &toggleFullScreen,
                                          .limitWindowSize = &limitWindowSize,
                                          .handOverTurns = nullptr};

}  // namespace freeglut_glx
