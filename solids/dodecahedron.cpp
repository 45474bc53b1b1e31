/*
 * Draws twelve faces from one compiled pentagon, as two opposite caps of a centre face and its
 * five neighbours. Each neighbour starts from its cap's turned matrix. The outer push and pop drop
 * the first cap's turns before the second cap begins.
 */
#include "solids/face_placement.h"
#include "solids/pentagon_face.h"
#include "solids/renderers.h"

namespace {

// The angle between the outward normals of adjoining faces: 180° less the dihedral angle of about
// 116.565°.
constexpr float neighbourTilt = 63.434948f;  // atan 2 in degrees
constexpr float cos72 = 0.309017f;
constexpr float sin72 = 0.95105654f;
constexpr float cos36 = 0.809017f;
constexpr float sin36 = 0.58778524f;

// The pentagon is built with a flat edge towards -y. This turn puts the centre face's flat edge at
// +y of the turned axes, where a copy tilted that way meets it with its own.
constexpr Rotation halfTurnAboutZ = {180.0f, 0.0f, 0.0f, 1.0f};
constexpr Rotation halfTurnAboutX = {180.0f, 1.0f, 0.0f, 0.0f};

// Face 0 with its ring of five, then face 6 with its ring under a half turn
// about x.
constexpr PlacementTable<16> faces = {.steps = {
    {.push = true},
    {.slot = 0},
    {.rotations = {halfTurnAboutZ}},
    {.push = true, .rotations = {{-neighbourTilt, 1.0f, 0.0f, 0.0f}}, .slot = 1, .pop = true},
    {.push = true, .rotations = {{-neighbourTilt, cos72, sin72, 0.0f}}, .slot = 2, .pop = true},
    {.push = true, .rotations = {{-neighbourTilt, cos72, -sin72, 0.0f}}, .slot = 3, .pop = true},
    {.push = true, .rotations = {{neighbourTilt, cos36, -sin36, 0.0f}}, .slot = 4, .pop = true},
    {.rotations = {{neighbourTilt, cos36, sin36, 0.0f}}, .slot = 5},
    {.pop = true},
    {.rotations = {halfTurnAboutX}, .slot = 6},
    {.rotations = {halfTurnAboutZ}},
    {.push = true, .rotations = {{-neighbourTilt, 1.0f, 0.0f, 0.0f}}, .slot = 7, .pop = true},
    {.push = true, .rotations = {{-neighbourTilt, cos72, sin72, 0.0f}}, .slot = 8, .pop = true},
    {.push = true, .rotations = {{-neighbourTilt, cos72, -sin72, 0.0f}}, .slot = 9, .pop = true},
    {.push = true, .rotations = {{neighbourTilt, cos36, -sin36, 0.0f}}, .slot = 10, .pop = true},
    {.rotations = {{neighbourTilt, cos36, sin36, 0.0f}}, .slot = 11},
}};

}  // namespace

void renderDodecahedron() { renderFaceCopies(emitPentagonFace, faces); }

const SolidShape dodecahedron = {renderDodecahedron, faceCountOf(faces)};
