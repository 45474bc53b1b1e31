#include "solids/renderers.h"
#include "solids/triangle_face.h"
#include "solids/triangle_neighbours.h"

namespace {

// The tetrahedron's face, moved out to a plane twice as far from the centre.
constexpr double edgeLength = 2.0;
constexpr float apexHeight = 1.1547005f;   // 2/√3
constexpr float faceDistance = 0.8164966f;  // 2/√6

constexpr PlacementTable<1> halfTurnAboutX = {.steps = {{.rotations = {{180.0f, 1.0f, 0.0f, 0.0f}}}}};

// Faces 1 to 4 on the +z side, then the same four placements under a half
// turn about x.
constexpr PlacementTable<9> faces =
    joined(faceAndItsNeighbours({.tilts = octahedronTilts}), halfTurnAboutX,
           faceAndItsNeighbours({.tilts = octahedronTilts, .firstSlot = 4, .keepsLastTurns = true}));

}  // namespace

void renderOctahedron() {
  renderFaceCopies([] { emitTriangleFace(edgeLength, apexHeight, faceDistance, apexHeight * apexHeight); },
                   faces);
}

const SolidShape octahedron = {renderOctahedron, faceCountOf(faces)};
