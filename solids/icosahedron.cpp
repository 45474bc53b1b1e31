#include "solids/face_placement.h"
#include "solids/renderers.h"
#include "solids/solid_faces.h"
#include "solids/triangle_face.h"

namespace {

constexpr double edgeLength = 1.5;
constexpr float apexHeight = 0.8660254f;   // √3/2
constexpr float faceDistance = 1.133642f;  // inradius at edge 1.5
constexpr float cornerRadiusSquared = 0.75f;

constexpr float shallowTilt = -41.810314f;  // -arccos(√5/3) in degrees
constexpr float steepTilt = -138.18968f;    // -arccos(-√5/3)
constexpr float halfRootThree = 0.8660254f;

constexpr Rotation turnAboutZ = {180.0f, 0.0f, 0.0f, 1.0f};
constexpr Rotation turnAboutY = {180.0f, 0.0f, 1.0f, 0.0f};
constexpr Rotation turnAboutX = {180.0f, 1.0f, 0.0f, 0.0f};
constexpr Rotation tiltDown = {shallowTilt, 1.0f, 0.0f, 0.0f};
constexpr Rotation tiltLeft = {steepTilt, 0.5f, halfRootThree, 0.0f};
constexpr Rotation tiltRight = {steepTilt, 0.5f, -halfRootThree, 0.0f};

// Faces 1 to 10 cover the +z half; faces 11 to 20 repeat their placements
// after a half turn about x.
constexpr PlacementTable<20> faces = {
    {.push = true, .slot = 0},
    {.push = true, .rotations = {turnAboutZ, tiltDown}, .slot = 1},
    {.push = true, .rotations = {turnAboutY, tiltLeft}, .slot = 2, .pop = true},
    {.rotations = {turnAboutY, tiltRight}, .slot = 3, .pop = true},
    {.push = true, .rotations = {turnAboutY, tiltLeft}, .slot = 4},
    {.push = true, .rotations = {turnAboutY, tiltLeft}, .slot = 5, .pop = true},
    {.rotations = {turnAboutZ, tiltDown}, .slot = 6, .pop = true},
    {.rotations = {turnAboutY, tiltRight}, .slot = 7},
    {.push = true, .rotations = {turnAboutY, tiltRight}, .slot = 8, .pop = true},
    {.rotations = {turnAboutZ, tiltDown}, .slot = 9, .pop = true},
    {.rotations = {turnAboutX}, .slot = 10},
    {.push = true, .rotations = {turnAboutZ, tiltDown}, .slot = 11},
    {.push = true, .rotations = {turnAboutY, tiltLeft}, .slot = 12, .pop = true},
    {.rotations = {turnAboutY, tiltRight}, .slot = 13, .pop = true},
    {.push = true, .rotations = {turnAboutY, tiltLeft}, .slot = 14},
    {.push = true, .rotations = {turnAboutY, tiltLeft}, .slot = 15, .pop = true},
    {.rotations = {turnAboutZ, tiltDown}, .slot = 16, .pop = true},
    {.rotations = {turnAboutY, tiltRight}, .slot = 17},
    {.push = true, .rotations = {turnAboutY, tiltRight}, .slot = 18, .pop = true},
    {.rotations = {turnAboutZ, tiltDown}, .slot = 19},
};

}  // namespace

void emitIcosahedronFace() {
  emitTriangleFace(edgeLength, apexHeight, faceDistance, cornerRadiusSquared);
}

void renderIcosahedron() { renderFaceCopies(emitIcosahedronFace, faces); }
