// The solids the program shows, one entry each: the one place that lists
// them. Entry i is solid i + 1 of activeSolid, chosen with its key. The
// build writes the table out (solid_list.cpp), and the manual page, the
// desktop entry, the metadata and the web page list the solids from it.
#pragma once

#include "solids/face_state.h"
#include "solids/renderers.h"

struct SolidSettings {
  char key;          // the key that chooses it
  const char* name;  // as users see it, and as the usage text names it
  const SolidShape* shape;  // its renderer, and how many faces it colours
  int meshDivisions;
  float bulgeAmplitude;
  const RgbaColour* colours[faceColourSlots];  // slot by slot, for its faces
};

extern const SolidSettings solidTable[];
extern const int solidCount;
