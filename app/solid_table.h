// The solids the program shows, one entry each: the one place that lists
// them. Entry i is solid i + 1 of activeSolid, chosen with the key '1' + i.
#pragma once

#include "solids/face_state.h"
#include "solids/renderers.h"

struct SolidSettings {
  const SolidShape* shape;  // its renderer, and how many faces it colours
  int meshDivisions;
  float bulgeAmplitude;
  const RgbaColour* colours[faceColourSlots];  // slot by slot, for its faces
};

extern const SolidSettings solidTable[];
extern const int solidCount;
