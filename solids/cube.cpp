/*
 * Draws the cube from one compiled square: three quarter turns about x carry it round a belt of
 * four faces, then turns about y reach the two open ends, +x and -x.
 */
#include "solids/face_placement.h"
#include "solids/renderers.h"
#include "solids/square_face.h"

namespace {

constexpr Rotation quarterTurnAboutX = {90.0f, 1.0f, 0.0f, 0.0f};

// No brackets: each rotation adds to all before it.
constexpr PlacementTable<6> faces = {.steps = {
    {.slot = 0},
    {.rotations = {quarterTurnAboutX}, .slot = 1},
    {.rotations = {quarterTurnAboutX}, .slot = 2},
    {.rotations = {quarterTurnAboutX}, .slot = 3},
    {.rotations = {{90.0f, 0.0f, 1.0f, 0.0f}}, .slot = 4},
    {.rotations = {{180.0f, 0.0f, 1.0f, 0.0f}}, .slot = 5},
}};

}  // namespace

void renderCube() { renderFaceCopies(emitSquareFace, faces); }

const SolidShape cube = {renderCube, faceCountOf(faces)};
