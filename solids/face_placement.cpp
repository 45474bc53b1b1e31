/*
 * Walks a placement table, turning its steps into matrix calls and coloured replays of one display
 * list. Rotations accumulate until a step pops them.
 */
#include "solids/face_placement.h"

#include "solids/face_state.h"

namespace {

// An all-zero entry of a step's rotations stands for no rotation.
bool isRotation(const Rotation& rotation) {
  return rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f;
}

void drawFace(GLuint list, int slot) {
  // Set outside the list, so that one compiled face can take many colours; the slot's pointer must
  // be set beforehand.
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, *faceColours[slot]);
  glCallList(list);
}

}  // namespace

void placeFaces(GLuint list, const FacePlacement* steps, int count) {
  for (int i = 0; i < count; ++i) {
    const FacePlacement& step = steps[i];
    if (step.push) glPushMatrix();
    for (const Rotation& rotation : step.rotations) {
      if (isRotation(rotation))
        glRotatef(rotation.angle, rotation.x, rotation.y, rotation.z);
    }
    if (step.slot != noFace) drawFace(list, step.slot);
    if (step.pop) glPopMatrix();
  }
}
