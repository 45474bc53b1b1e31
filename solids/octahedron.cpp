#include "solids/face_placement.h"
#include "solids/renderers.h"
#include "solids/triangle_angles.h"
#include "solids/triangle_face.h"

namespace {

// The tetrahedron's face, moved out to a plane twice as far from the centre.
constexpr double edgeLength = 2.0;
constexpr float apexHeight = 1.1547005f;   // 2/√3
constexpr float faceDistance = 0.8164966f;  // 2/√6

constexpr Rotation halfTurnAboutX = {180.0f, 1.0f, 0.0f, 0.0f};

// Faces 1 to 4 on the +z side, then the same four placements under a half
// turn about x.
constexpr PlacementTable<9> faces = {
    {.slot = 0},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 0.0f, 1.0f}, {tiltArccosThird, 1.0f, 0.0f, 0.0f}},
     .slot = 1,
     .pop = true},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {tiltArccosMinusThird, 0.5f, sin60, 0.0f}},
     .slot = 2,
     .pop = true},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {tiltArccosMinusThird, 0.5f, -sin60, 0.0f}},
     .slot = 3,
     .pop = true},
    {.rotations = {halfTurnAboutX}},
    {.slot = 4},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 0.0f, 1.0f}, {tiltArccosThird, 1.0f, 0.0f, 0.0f}},
     .slot = 5,
     .pop = true},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {tiltArccosMinusThird, 0.5f, sin60, 0.0f}},
     .slot = 6,
     .pop = true},
    {.rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {tiltArccosMinusThird, 0.5f, -sin60, 0.0f}},
     .slot = 7},
};

}  // namespace

void renderOctahedron() {
  renderFaceCopies([] { emitTriangleFace(edgeLength, apexHeight, faceDistance, apexHeight * apexHeight); },
                   faces);
}

const SolidShape octahedron = {renderOctahedron, faceCountOf(faces)};
