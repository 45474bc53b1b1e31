/*
 * Opens the window first and sets up GL and the callbacks second; prepareDemo needs the context
 * that a successful openDemoWindow creates.
 */
#include "app/startup.h"

#include "app/frame_loop.h"
#include "app/keys.h"
#include "app/lighting.h"
#include "app/selection.h"
#include "gl/gl.h"
#include "plenara_identity.h"

bool openDemoWindow() {
  activeSolid = 1;
  glutInit(nullptr, nullptr);
  glutInitWindowSize(640, 480);
  glutInitWindowPosition(0, 0);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  return glutCreateWindow(plenaraTitle) != 0;
}

void prepareDemo() {
  setFixedGlState();
  // Fills solidRenderer before renderFrame, which calls it, is registered.
  applySolidSelection();

  glutReshapeFunc(onReshape);
  glutKeyboardFunc(onKey);
  glutIdleFunc(onIdle);
  glutDisplayFunc(renderFrame);
}
