#include "solids/edge_two_triangle.h"
#include "solids/face_placement.h"
#include "solids/renderers.h"
#include "solids/solid_faces.h"
#include "solids/triangle_face.h"

namespace {

constexpr double edgeLength = edgeTwoLength;
constexpr float apexHeight = edgeTwoApexHeight;
constexpr float faceDistance = 0.4082483f;  // 1/√6

constexpr PlacementTable<4> faces = {
    {.slot = 0},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 0.0f, 1.0f}, {steepTilt, 1.0f, 0.0f, 0.0f}},
     .slot = 1,
     .pop = true},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 1.0f, 0.0f},
                   {shallowTilt, 0.5f, halfRootThree, 0.0f}},
     .slot = 2,
     .pop = true},
    {.rotations = {{180.0f, 0.0f, 1.0f, 0.0f},
                   {shallowTilt, 0.5f, -halfRootThree, 0.0f}},
     .slot = 3},
};

}  // namespace

void emitTetrahedronFace() {
  emitTriangleFace(edgeLength, apexHeight, faceDistance, apexHeight * apexHeight);
}

void renderTetrahedron() { renderFaceCopies(emitTetrahedronFace, faces); }
