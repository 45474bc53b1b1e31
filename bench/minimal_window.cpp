// The least a freeglut program does to show the same window: open it, clear
// it to white, swap once; ESC ends it. The start-up benchmark's yardstick.
#include <GL/freeglut.h>

#include <cstdlib>

#include "plenara_identity.h"

namespace {

void drawOnce() {
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glutSwapBuffers();
}

void onKey(unsigned char key, int, int) {
  if (key == 27) std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitWindowSize(640, 480);
  glutInitWindowPosition(0, 0);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow(plenaraTitle);
  glutDisplayFunc(drawOnce);
  glutKeyboardFunc(onKey);
  glutMainLoop();
  return 0;
}
