/*
 * Draws the tetrahedron as one compiled triangle and its three neighbours, which are all its
 * faces.
 */
#include "solids/renderers.h"
#include "solids/triangle_face.h"
#include "solids/triangle_neighbours.h"

namespace {

constexpr double edgeLength = 2.0;
constexpr float apexHeight = 1.1547005f;   // 2/√3
constexpr float faceDistance = 0.4082483f;  // 1/√6

// Nothing follows the last neighbour, so it needs neither push nor pop; its turns stay on the
// matrix.
constexpr PlacementTable<4> faces = faceAndItsNeighbours({.tilts = tetrahedronTilts, .keepsLastTurns = true});

}  // namespace

void renderTetrahedron() {
  renderFaceCopies([] { emitTriangleFace(edgeLength, apexHeight, faceDistance, apexHeight * apexHeight); },
                   faces);
}

const SolidShape tetrahedron = {renderTetrahedron, faceCountOf(faces)};
