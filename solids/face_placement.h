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

// The steps in the order they are taken. A struct around the array, so that
// a function can make a table (see triangle_neighbours.h) and tables can be
// joined.
template <int Count>
struct PlacementTable {
  FacePlacement steps[Count];
};

// The faces a table draws: slots 0 up to its highest.
template <int Count>
constexpr int faceCountOf(const PlacementTable<Count>& table) {
  int count = 0;
  for (const FacePlacement& step : table.steps)
    if (step.slot + 1 > count) count = step.slot + 1;
  return count;
}

// The tables' steps one after the other, as one table.
template <int... Counts>
constexpr PlacementTable<(Counts + ...)> joined(const PlacementTable<Counts>&... tables) {
  PlacementTable<(Counts + ...)> all = {};
  int next = 0;
  const auto append = [&all, &next](const auto& table) {
    for (const FacePlacement& step : table.steps) all.steps[next++] = step;
  };
  (append(tables), ...);
  return all;
}

void placeFaces(GLuint list, const FacePlacement* steps, int count);

// A renderer's frame: one new display list holding the face that
// buildFace emits, a copy of it for each face of the table, and the list
// freed again.
template <typename BuildFace, int Count>
void renderFaceCopies(BuildFace buildFace, const PlacementTable<Count>& faces) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  buildFace();
  glEndList();
  placeFaces(list, faces.steps, Count);
  glDeleteLists(list, 1);
}
