/*
 * Defines the face colours, all opaque; the solid table and the grey override keep pointers to
 * these objects rather than copies of them.
 */
#include "app/palette.h"

const RgbaColour paletteRed = {0.7f, 0.0f, 0.0f, 1.0f};
const RgbaColour paletteGreen = {0.1f, 0.5f, 0.2f, 1.0f};
const RgbaColour paletteBlue = {0.0f, 0.0f, 0.7f, 1.0f};
const RgbaColour paletteCyan = {0.2f, 0.5f, 0.7f, 1.0f};
const RgbaColour paletteYellow = {0.7f, 0.7f, 0.0f, 1.0f};
const RgbaColour paletteMagenta = {0.6f, 0.2f, 0.5f, 1.0f};
const RgbaColour paletteWhite = {0.7f, 0.7f, 0.7f, 1.0f};
const RgbaColour paletteGrey = {0.2f, 0.2f, 0.2f, 1.0f};
