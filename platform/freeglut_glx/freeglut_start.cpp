#include "platform/freeglut_glx/freeglut_start.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/freeglut_glx/x_faults.h"
#include "platform/tinygl/window_failure.h"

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
  if (!xConnectionIsLost()) std::fprintf(stderr, "plenara: the window system failed: freeglut: %s\n", freeglutWords);
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(EXIT_FAILURE);
}

// Between the backend's check of the display and freeglut's own connection
// the server can go away; everything else freeglut could fail on was
// checked.
WindowFailure freeglutFailureKind(std::string_view words) {
  return words.starts_with("failed to open display") ? WindowFailure::noDisplay : WindowFailure::noContext;
}

}  // namespace

// Nothing between the jump's start and freeglut has a destructor to skip.
int startFreeglutWithWindow(const WindowRequest& request, const char* title, bool& freeglutReady,
                            std::string& failure) {
  if (setjmp(freeglutFailed) != 0) {
    makingWindow = false;
    freeglutReady = false;  // half made: it is not torn down
    failure = windowFailureText(freeglutFailureKind(freeglutWords), std::string("freeglut: ") + freeglutWords);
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
