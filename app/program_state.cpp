/*
 * Resets each state struct by assigning a value-initialised one; makes no GL call.
 */
#include "app/program_state.h"

#include "app/frame_loop.h"
#include "app/selection.h"
#include "solids/face_state.h"

void resetProgramState() {
  frameState = {};
  selectionState = {};
  faceState = {};
}
