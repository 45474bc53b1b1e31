#include "solids/face_placement.h"
#include "solids/renderers.h"
#include "solids/triangle_angles.h"
#include "solids/triangle_face.h"

namespace {

constexpr double edgeLength = 2.0;
constexpr float apexHeight = 1.1547005f;   // 2/√3
constexpr float faceDistance = 0.4082483f;  // 1/√6

constexpr PlacementTable<4> faces = {
    {.slot = 0},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 0.0f, 1.0f}, {tiltArccosMinusThird, 1.0f, 0.0f, 0.0f}},
     .slot = 1,
     .pop = true},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {tiltArccosThird, 0.5f, sin60, 0.0f}},
     .slot = 2,
     .pop = true},
    {.rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {tiltArccosThird, 0.5f, -sin60, 0.0f}},
     .slot = 3},
};

}  // namespace

void renderTetrahedron() {
  renderFaceCopies([] { emitTriangleFace(edgeLength, apexHeight, faceDistance, apexHeight * apexHeight); },
                   faces);
}

const SolidShape tetrahedron = {renderTetrahedron, faceCountOf(faces)};
