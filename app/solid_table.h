// The solids the program shows, one entry each: the one place that lists
// them. Entry i is solid i + 1 of activeSolid, chosen with the key '1' + i.
#pragma once

#include "app/selection.h"
#include "solids/face_state.h"

struct SolidSettings {
  const char* name;
  SolidRenderer renderer;
  void (*emitFace)();  // the face the renderer compiles, on its own
  int meshDivisions;
  float bulgeAmplitude;
  int faceCount;  // the colour slots the renderer reads, from 0
  const RgbaColour* colours[faceColourSlots];
};

extern const SolidSettings solidTable[];
extern const int solidCount;
