// Copies of one compiled face, placed by a table of matrix steps.
#pragma once

#include "gl/gl.h"

struct Rotation {
  GLfloat angle;
  GLfloat x;
  GLfloat y;
  GLfloat z;
};

inline constexpr int noFace = -1;

// One step: an optional glPushMatrix, up to two rotations, the face of
// faceColours[slot] if there is one, an optional glPopMatrix.
struct FacePlacement {
  bool push = false;
  Rotation rotations[2] = {};
  int slot = noFace;
  bool pop = false;
};

template <int Count>
using PlacementTable = FacePlacement[Count];

void placeFaces(GLuint list, const FacePlacement* steps, int count);

template <int Count>
void placeFaces(GLuint list, const PlacementTable<Count>& steps) {
  placeFaces(list, steps, Count);
}
