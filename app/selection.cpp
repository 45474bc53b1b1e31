/*
 * Copies the active solid's table entry into the variables that drawing reads, then lets grey
 * override the colours.
 */
#include "app/selection.h"

#include "app/palette.h"
#include "app/solid_table.h"
#include "gl/gl.h"

SelectionState selectionState;

namespace {

void installActiveSolid() {
  // At 0, the value at load, nothing is installed.
  if (activeSolid < 1 || activeSolid > solidCount) return;
  const SolidSettings& settings = solidTable[activeSolid - 1];
  solidRenderer = settings.shape->render;
  meshDivisions = settings.meshDivisions;
  bulgeAmplitude = settings.bulgeAmplitude;
  // Slots the solid does not use keep whatever they hold.
  for (int slot = 0; slot < settings.shape->faceCount; ++slot)
    faceColours[slot] = settings.colours[slot];
}

}  // namespace

void applySolidSelection() {
  installActiveSolid();
  // Must follow the installation, which would otherwise overwrite the grey.
  if (greyFaces != 0) {
    for (const RgbaColour*& colour : faceColours) colour = &paletteGrey;
  }
  glShadeModel(smoothShading != 0 ? GL_SMOOTH : GL_FLAT);
}
