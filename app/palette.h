// The eight colours faces are painted in, and the colour of each face.
#pragma once

#include "gl/gl.h"

// Red, green, blue, alpha; handed to GL by address.
using RgbaColour = GLfloat[4];

extern const RgbaColour paletteRed;
extern const RgbaColour paletteGreen;
extern const RgbaColour paletteBlue;
extern const RgbaColour paletteCyan;
extern const RgbaColour paletteYellow;
extern const RgbaColour paletteMagenta;
extern const RgbaColour paletteWhite;
extern const RgbaColour paletteGrey;

inline constexpr int faceColourSlots = 20;

// Slot i colours face i of the active solid.
extern const RgbaColour* faceColours[faceColourSlots];
