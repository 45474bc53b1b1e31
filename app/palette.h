// The eight colours faces are painted in.
#pragma once

#include "solids/face_state.h"

extern const RgbaColour paletteRed;
extern const RgbaColour paletteGreen;
extern const RgbaColour paletteBlue;
extern const RgbaColour paletteCyan;
extern const RgbaColour paletteYellow;
extern const RgbaColour paletteMagenta;
extern const RgbaColour paletteWhite;
extern const RgbaColour paletteGrey;
