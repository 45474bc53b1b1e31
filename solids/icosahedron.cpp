/*
 * Draws twenty faces from one compiled triangle by walking from face to face across shared edges.
 * In each half a centre face leads to three neighbours, and each of those to two more: 1 + 3 + 6 =
 * 10. A push without a pop keeps a face's matrix for the steps that branch from it, so the order
 * of the steps matters.
 */
#include "solids/face_placement.h"
#include "solids/renderers.h"
#include "solids/triangle_angles.h"
#include "solids/triangle_face.h"

namespace {

constexpr double edgeLength = 1.5;
constexpr float apexHeight = 0.8660254f;   // √3/2
constexpr float faceDistance = 1.133642f;  // inradius at edge 1.5
// The apex height squared, so that the morph factor at a corner comes to 1 - bulgeFactor.
constexpr float cornerRadiusSquared = 0.75f;

// The icosahedron's dihedral angle, and its supplement.
constexpr float tiltArccosRootFiveThirds = -41.810314f;        // -arccos(√5/3) in degrees
// Follows the half turn about y, which points the normal to -z; tilting 138.19° from there leaves
// it 180 - 138.19 = 41.81° from the starting face's normal.
constexpr float tiltArccosMinusRootFiveThirds = -138.18968f;  // -arccos(-√5/3)

constexpr Rotation turnAboutZ = {180.0f, 0.0f, 0.0f, 1.0f};
constexpr Rotation turnAboutY = {180.0f, 0.0f, 1.0f, 0.0f};
constexpr Rotation turnAboutX = {180.0f, 1.0f, 0.0f, 0.0f};
constexpr Rotation tiltDown = {tiltArccosRootFiveThirds, 1.0f, 0.0f, 0.0f};
// The half turn about y with tiltLeft is undone by the same turn with tiltRight, and turnAboutZ
// with tiltDown undoes itself. Each branch therefore leaves out the one move that would lead back
// to its parent.
constexpr Rotation tiltLeft = {tiltArccosMinusRootFiveThirds, 0.5f, sin60, 0.0f};
constexpr Rotation tiltRight = {tiltArccosMinusRootFiveThirds, 0.5f, -sin60, 0.0f};

// Faces 1 to 10 cover the +z half; faces 11 to 20 repeat their placements
// after a half turn about x.
constexpr PlacementTable<20> faces = {.steps = {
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
}};

}  // namespace

void renderIcosahedron() {
  renderFaceCopies([] { emitTriangleFace(edgeLength, apexHeight, faceDistance, cornerRadiusSquared); },
                   faces);
}

const SolidShape icosahedron = {renderIcosahedron, faceCountOf(faces)};
