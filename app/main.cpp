// Plenara: the five platonic solids, morphing between a puffed-up and a
// spiky shape while they spin and drift under two lights.
#include <cstdio>
#include <cstdlib>

#include "app/frame_loop.h"
#include "app/keys.h"
#include "app/lighting.h"
#include "app/selection.h"
#include "gl/gl.h"

namespace {

constexpr const char* windowTitle = "Plenara - Shows morphing platonic polyhedra";

void printUsage() {
  std::printf("Plenara - Shows morphing platonic polyhedra\n");
  std::printf("Written by the Plenara developers\n\n");
  std::printf("  [1]    - Tetrahedron\n");
  std::printf("  [2]    - Hexahedron (Cube)\n");
  std::printf("  [3]    - Octahedron\n");
  std::printf("  [4]    - Dodecahedron\n");
  std::printf("  [5]    - Icosahedron\n");
  std::printf("[SPACE]  - Toggle colored faces\n");
  std::printf("[RETURN] - Toggle smooth/flat shading\n");
  std::printf(" [ESC]   - Quit\n");
  // Out before anything else can happen, also when stdout is a pipe.
  std::fflush(stdout);
}

[[noreturn]] void failWindow() {
  const char* reason = tinyglWindowFailureReason();
  std::fprintf(stderr, "plenara: the window could not be opened: %s\n",
               reason != nullptr ? reason : "the GL library gave no reason");
  std::exit(EXIT_FAILURE);
}

}  // namespace

int main(int, char**) {
  printUsage();
  activeSolid = 1;

  glutInit(nullptr, nullptr);
  glutInitWindowSize(640, 480);
  glutInitWindowPosition(0, 0);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  if (glutCreateWindow(windowTitle) == 0) failWindow();

  setFixedGlState();
  applySolidSelection();

  glutReshapeFunc(onReshape);
  glutKeyboardFunc(onKey);
  glutIdleFunc(onIdle);
  glutDisplayFunc(renderFrame);
  glutMainLoop();
  return 0;
}
