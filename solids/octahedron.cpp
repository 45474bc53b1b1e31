#include "solids/edge_two_triangle.h"
#include "solids/face_placement.h"
#include "solids/renderers.h"
#include "solids/solid_faces.h"
#include "solids/triangle_face.h"

namespace {

constexpr double edgeLength = edgeTwoLength;
constexpr float apexHeight = edgeTwoApexHeight;
constexpr float faceDistance = 0.8164966f;  // 2/√6

constexpr PlacementTable<9> faces = {
    {.slot = 0},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 0.0f, 1.0f}, {shallowTilt, 1.0f, 0.0f, 0.0f}},
     .slot = 1,
     .pop = true},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {steepTilt, 0.5f, halfRootThree, 0.0f}},
     .slot = 2,
     .pop = true},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {steepTilt, 0.5f, -halfRootThree, 0.0f}},
     .slot = 3,
     .pop = true},
    {.rotations = {{180.0f, 1.0f, 0.0f, 0.0f}}},
    {.slot = 4},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 0.0f, 1.0f}, {shallowTilt, 1.0f, 0.0f, 0.0f}},
     .slot = 5,
     .pop = true},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {steepTilt, 0.5f, halfRootThree, 0.0f}},
     .slot = 6,
     .pop = true},
    {.rotations = {{180.0f, 0.0f, 1.0f, 0.0f}, {steepTilt, 0.5f, -halfRootThree, 0.0f}},
     .slot = 7},
};

}  // namespace

void emitOctahedronFace() {
  emitTriangleFace(edgeLength, apexHeight, faceDistance, apexHeight * apexHeight);
}

void renderOctahedron() { renderFaceCopies(emitOctahedronFace, faces); }
