#include "solids/face_placement.h"
#include "solids/renderers.h"
#include "solids/triangle_face.h"

namespace {

constexpr double edgeLength = 2.0;
constexpr float apexHeight = 1.1547005f;    // 2/√3
constexpr float faceDistance = 0.4082483f;  // 1/√6

constexpr float dihedral = -109.47122f;        // -arccos(-1/3) in degrees
constexpr float dihedralSupplement = -70.528778f;  // -arccos(1/3)
constexpr float halfRootThree = 0.8660254f;

constexpr PlacementTable<4> faces = {
    {.slot = 0},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 0.0f, 1.0f}, {dihedral, 1.0f, 0.0f, 0.0f}},
     .slot = 1,
     .pop = true},
    {.push = true,
     .rotations = {{180.0f, 0.0f, 1.0f, 0.0f},
                   {dihedralSupplement, 0.5f, halfRootThree, 0.0f}},
     .slot = 2,
     .pop = true},
    {.rotations = {{180.0f, 0.0f, 1.0f, 0.0f},
                   {dihedralSupplement, 0.5f, -halfRootThree, 0.0f}},
     .slot = 3},
};

}  // namespace

void renderTetrahedron() {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  emitTriangleFace(edgeLength, apexHeight, faceDistance, apexHeight * apexHeight);
  glEndList();
  placeFaces(list, faces);
  glDeleteLists(list, 1);
}
