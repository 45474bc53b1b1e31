// A program on the tinygl interface for the conformance suite. It opens its
// window the way the demo does and writes every callback it gets to
// standard output, one line each, as it comes:
//   reshape W H
//   key CODE
//   display N       (the Nth display callback, counted from 1)
// ESC ends it with exit(0) inside the keyboard callback, as the demo does;
// a window that cannot be made ends it with the failure's reason on
// standard error and status 1. With PROBE_SLOW_FRAMES=N every Nth frame
// takes two and a half ticks to draw.
#include <time.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <cstdlib>

#include "gl/gl.h"
#include "plenara_identity.h"

namespace {

int displays = 0;
int slowEvery = 0;

void takeTwoAndAHalfTicks() {
  const timespec time = {0, 41'666'667};
  nanosleep(&time, nullptr);
}

void onReshape(int width, int height) {
  std::printf("reshape %d %d\n", width, height);
  glViewport(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

void onKey(unsigned char key, int, int) {
  std::printf("key %d\n", key);
  if (key == 27) std::exit(0);
}

void onIdle() { glutPostRedisplay(); }

// A frame that shows: grey, so that a picture of the window tells it drew.
void onDisplay() {
  std::printf("display %d\n", ++displays);
  if (slowEvery > 0 && displays % slowEvery == 0) takeTwoAndAHalfTicks();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
  glutSwapBuffers();
}

// Each line is written as it comes. Windows' C runtime has no line
// buffering, and would end the lines with CR LF: there the output is
// unbuffered and binary.
void writeLinesAsTheyCome() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
#else
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
#endif
}

}  // namespace

int main() {
  writeLinesAsTheyCome();
  if (const char* slow = std::getenv("PROBE_SLOW_FRAMES")) slowEvery = std::atoi(slow);
  glutInit(nullptr, nullptr);
  glutInitWindowSize(640, 480);
  glutInitWindowPosition(0, 0);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  if (glutCreateWindow(plenaraTitle) == 0) {
    const char* reason = tinyglWindowFailureReason();
    std::fprintf(stderr, "%s\n", reason != nullptr ? reason : "no reason");
    return 1;
  }
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glutReshapeFunc(onReshape);
  glutKeyboardFunc(onKey);
  glutIdleFunc(onIdle);
  glutDisplayFunc(onDisplay);
  glutMainLoop();
  std::printf("the main loop returned\n");
  return 0;
}
