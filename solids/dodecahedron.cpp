#include <cmath>

#include "solids/face_placement.h"
#include "solids/face_state.h"
#include "solids/pentagon_face.h"
#include "solids/renderers.h"
#include "solids/solid_faces.h"

namespace {

// The corner radius squared in double, and the constant one unit in the last
// place above it whose square root is exactly the corner radius.
constexpr double cornerRadiusSquared = 0.7236067977499788;
constexpr double cornerRadiusSquaredAbove = 0.7236067977499789;
constexpr double goldenRatioSquared = 2.618033988749895;

constexpr float neighbourTilt = 63.434948f;  // atan 2 in degrees
constexpr float cos72 = 0.309017f;
constexpr float sin72 = 0.95105654f;
constexpr float cos36 = 0.809017f;
constexpr float sin36 = 0.58778524f;

constexpr Rotation halfTurnAboutZ = {180.0f, 0.0f, 0.0f, 1.0f};
constexpr Rotation halfTurnAboutX = {180.0f, 1.0f, 0.0f, 0.0f};

// Face 0 with its ring of five, then face 6 with its ring under a half turn
// about x.
constexpr PlacementTable<16> faces = {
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
};

}  // namespace

// Worked out anew at every call, inside the list as the face is built.
void emitDodecahedronFace() {
  const float faceDistance = static_cast<float>(
      (std::sqrt(cornerRadiusSquaredAbove) * goldenRatioSquared) * 0.5);
  const float bulgeCoefficient =
      static_cast<float>(static_cast<double>(bulgeFactor) / cornerRadiusSquared);
  // Without rings there is nothing to build and no corner to work out.
  if (meshDivisions > 0)
    emitPentagonFace(pentagonCorners(), faceDistance, bulgeCoefficient);
}

void renderDodecahedron() { renderFaceCopies(emitDodecahedronFace, faces); }
