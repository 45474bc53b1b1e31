// A triangular face and the three beyond its edges, the placements the
// tetrahedron and the octahedron share: the face as built, then the one
// beyond its edge along x (a half turn about z, then a tilt about x), then
// the two beyond its edges at ±60° from y (a half turn about y, then a
// tilt about each of those axes). A solid's tilts set how far each
// neighbour is turned.
#pragma once

#include "solids/face_placement.h"
#include "solids/triangle_angles.h"

struct NeighbourTilts {
  float acrossX;      // to the face beyond the edge along x
  float acrossSides;  // to the faces beyond the edges at ±60° from y
};

// Two faces of the tetrahedron meet at arccos(1/3), two neighbours of the
// octahedron at its supplement: each takes the tilt where the other takes
// the other one.
inline constexpr NeighbourTilts tetrahedronTilts = {.acrossX = tiltArccosMinusThird, .acrossSides = tiltArccosThird};
inline constexpr NeighbourTilts octahedronTilts = {.acrossX = tiltArccosThird, .acrossSides = tiltArccosMinusThird};

struct TriangleNeighbours {
  NeighbourTilts tilts;
  int firstSlot = 0;           // the face's; its neighbours take the next three
  bool keepsLastTurns = false;  // the last neighbour's turns stay on the matrix
};

// Each neighbour's turns are bracketed, so that the next one starts from
// the face, but for the last one's where the group keeps them.
constexpr PlacementTable<4> faceAndItsNeighbours(const TriangleNeighbours& group) {
  constexpr Rotation halfTurnAboutZ = {180.0f, 0.0f, 0.0f, 1.0f};
  constexpr Rotation halfTurnAboutY = {180.0f, 0.0f, 1.0f, 0.0f};
  const bool bracketLast = !group.keepsLastTurns;
  return {.steps = {
      {.slot = group.firstSlot},
      {.push = true,
       .rotations = {halfTurnAboutZ, {group.tilts.acrossX, 1.0f, 0.0f, 0.0f}},
       .slot = group.firstSlot + 1,
       .pop = true},
      {.push = true,
       .rotations = {halfTurnAboutY, {group.tilts.acrossSides, 0.5f, sin60, 0.0f}},
       .slot = group.firstSlot + 2,
       .pop = true},
      {.push = bracketLast,
       .rotations = {halfTurnAboutY, {group.tilts.acrossSides, 0.5f, -sin60, 0.0f}},
       .slot = group.firstSlot + 3,
       .pop = bracketLast},
  }};
}
