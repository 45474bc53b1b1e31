#include "platform/freeglut_glx/freeglut_start.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/freeglut_glx/display_probe.h"
#include "platform/policy/error_capture.h"
#include "platform/policy/printable_text.h"
#include "platform/freeglut_glx/x_faults.h"
#include "platform/policy/window_failure.h"

namespace {

// freeglut, told what the program asked for before its window.
void startFreeglut(const WindowRequest& request) {
  // freeglut needs an argument count and vector; the program hands none of
  // its command line over, so it gets an empty one.
  int emptyCount = 0;
  char* emptyVector[] = {nullptr};
  const bool given = request.argc != nullptr && request.argv != nullptr;
  glutInit(given ? request.argc : &emptyCount, given ? request.argv : emptyVector);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  if (request.positionGiven) glutInitWindowPosition(request.x, request.y);
  if (request.sizeGiven) glutInitWindowSize(request.width, request.height);
  if (request.displayModeGiven) glutInitDisplayMode(request.displayMode);
}

// freeglut's error callback must not return: freeglut would go on with
// what failed. While the window is made, the error jumps back to where
// freeglut was started.
std::jmp_buf freeglutFailed;
bool makingWindow = false;
char freeglutWords[256];

void onFreeglutError(const char* format, va_list arguments) {
  std::vsnprintf(freeglutWords, sizeof freeglutWords, format, arguments);
  if (makingWindow) std::longjmp(freeglutFailed, 1);
  if (!xConnectionIsLost())
    std::fprintf(stderr, "plenara: the window system failed: freeglut: %s\n", printableText(freeglutWords).c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(EXIT_FAILURE);
}

// Between the backend's check of the display and freeglut's own connection
// the server can go away; everything else freeglut could fail on was
// checked.
WindowFailureKind freeglutFailureKind(std::string_view words) {
  return words.starts_with("failed to open display") ? WindowFailureKind::noDisplay : WindowFailureKind::noContext;
}

// freeglut started and its window made, or 0 with freeglut's words in
// `freeglutWords`. Nothing between the jump's start and freeglut has a
// destructor to skip.
int tryFreeglutWithWindow(const WindowRequest& request, const char* title, bool& freeglutReady) {
  if (setjmp(freeglutFailed) != 0) {
    makingWindow = false;
    freeglutReady = false;  // half made: it is not torn down
    return 0;
  }
  makingWindow = true;
  glutInitErrorFunc(onFreeglutError);
  startFreeglut(request);
  freeglutReady = true;
  const int window = glutCreateWindow(title);
  makingWindow = false;
  return window;
}

// The same, with what the libraries below say meanwhile kept back, and
// written out once the window is made: a failure's words are freeglut's.
int tryQuietly(const WindowRequest& request, const char* title, bool& freeglutReady) {
  StandardErrorCapture words;
  const int window = tryFreeglutWithWindow(request, title, freeglutReady);
  if (window != 0) words.release();
  return window;
}

bool refusedToConnect() { return std::string_view(freeglutWords).starts_with("failed to open display"); }

}  // namespace

int startFreeglutWithWindow(const WindowRequest& request, const char* title, bool& freeglutReady,
                            MaybeWindowFailure& failure, _XDisplay*& held) {
  startingWindowSystem(true);
  int window = tryQuietly(request, title, freeglutReady);
  // A server with no client slot to spare for freeglut's connection has
  // clients enough not to reset: the held one makes room.
  if (window == 0 && refusedToConnect() && held != nullptr) {
    closeCheckedDisplay(held);
    held = nullptr;
    window = tryQuietly(request, title, freeglutReady);
  }
  startingWindowSystem(false);
  if (window == 0)
    failure = windowFailure(freeglutFailureKind(freeglutWords), "freeglut: " + printableText(freeglutWords));
  return window;
}
