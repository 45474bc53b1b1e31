// What the faces read: the mesh divisions, the frame's morph and the colour
// of each face. The solids own it; the application writes it.
#pragma once

#include "gl/gl.h"

// Red, green, blue, alpha; handed to GL by address.
using RgbaColour = GLfloat[4];

inline constexpr int faceColourSlots = 20;

struct FaceState {
  int meshDivisions = 0;  // subdivisions of a face edge
  float bulgeFactor = 0.0f;  // the frame's morph, set before the renderer runs
  const RgbaColour* faceColours[faceColourSlots] = {};  // slot i colours face i
};

// `faceState = {}` puts all of it back as it is at load.
extern FaceState faceState;

inline int& meshDivisions = faceState.meshDivisions;
inline float& bulgeFactor = faceState.bulgeFactor;
inline const RgbaColour* (&faceColours)[faceColourSlots] = faceState.faceColours;
