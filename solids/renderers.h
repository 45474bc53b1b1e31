// The solid renderers. Each builds one morphed face into a display list and
// draws it once per face of its solid, under the face's rotations and
// colour. Each leaves the stack depth as it found it but may leave
// rotations on the current matrix.
#pragma once

void renderTetrahedron();
void renderCube();
void renderOctahedron();
void renderDodecahedron();
void renderIcosahedron();

// A solid as this layer draws it: its renderer, and the faces it colours,
// faceColours slots 0 to faceCount - 1, as its placement table has them.
struct SolidShape {
  void (*render)();
  int faceCount;
};

extern const SolidShape tetrahedron;
extern const SolidShape cube;
extern const SolidShape octahedron;
extern const SolidShape dodecahedron;
extern const SolidShape icosahedron;
