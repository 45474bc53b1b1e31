#include "app/selection.h"

#include "app/palette.h"
#include "gl/gl.h"
#include "solids/renderers.h"

int activeSolid = 0;
SolidRenderer solidRenderer = nullptr;
int meshDivisions = 0;
float bulgeAmplitude = 0.0f;
int greyFaces = 0;
int smoothShading = 1;

namespace {

struct SolidSettings {
  SolidRenderer renderer;
  int meshDivisions;
  float bulgeAmplitude;
  int faceCount;
  const RgbaColour* colours[faceColourSlots];
};

const SolidSettings solidSettings[] = {
    {renderTetrahedron, 23, 2.5f, 4,
     {&paletteRed, &paletteGreen, &paletteBlue, &paletteWhite}},
    {renderCube, 20, 2.0f, 6,
     {&paletteRed, &paletteGreen, &paletteCyan, &paletteMagenta, &paletteYellow,
      &paletteBlue}},
    {renderOctahedron, 21, 2.5f, 8,
     {&paletteRed, &paletteGreen, &paletteBlue, &paletteWhite, &paletteCyan,
      &paletteMagenta, &paletteGrey, &paletteYellow}},
    {renderDodecahedron, 10, 2.0f, 12,
     {&paletteRed, &paletteGreen, &paletteCyan, &paletteBlue, &paletteMagenta,
      &paletteYellow, &paletteGreen, &paletteCyan, &paletteRed, &paletteMagenta,
      &paletteBlue, &paletteYellow}},
    {renderIcosahedron, 15, 2.5f, 20,
     {&paletteRed,    &paletteGreen,   &paletteBlue,    &paletteCyan,
      &paletteYellow, &paletteMagenta, &paletteRed,     &paletteGreen,
      &paletteBlue,   &paletteWhite,   &paletteCyan,    &paletteYellow,
      &paletteMagenta, &paletteRed,    &paletteGreen,   &paletteBlue,
      &paletteCyan,   &paletteYellow,  &paletteMagenta, &paletteGrey}},
};

constexpr int solidCount = sizeof solidSettings / sizeof solidSettings[0];

void installActiveSolid() {
  if (activeSolid < 1 || activeSolid > solidCount) return;
  const SolidSettings& settings = solidSettings[activeSolid - 1];
  solidRenderer = settings.renderer;
  meshDivisions = settings.meshDivisions;
  bulgeAmplitude = settings.bulgeAmplitude;
  // Slots the solid does not use keep whatever they hold.
  for (int slot = 0; slot < settings.faceCount; ++slot)
    faceColours[slot] = settings.colours[slot];
}

}  // namespace

void applySolidSelection() {
  installActiveSolid();
  if (greyFaces != 0) {
    for (const RgbaColour*& colour : faceColours) colour = &paletteGrey;
  }
  glShadeModel(smoothShading != 0 ? GL_SMOOTH : GL_FLAT);
}
