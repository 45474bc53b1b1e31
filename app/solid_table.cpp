#include "app/solid_table.h"

#include <iterator>

#include "app/palette.h"

const SolidSettings solidTable[] = {
    {.shape = &tetrahedron,
     .meshDivisions = 23,
     .bulgeAmplitude = 2.5f,
     .colours = {&paletteRed, &paletteGreen, &paletteBlue, &paletteWhite}},
    {.shape = &cube,
     .meshDivisions = 20,
     .bulgeAmplitude = 2.0f,
     .colours = {&paletteRed, &paletteGreen, &paletteCyan, &paletteMagenta, &paletteYellow,
                 &paletteBlue}},
    {.shape = &octahedron,
     .meshDivisions = 21,
     .bulgeAmplitude = 2.5f,
     .colours = {&paletteRed, &paletteGreen, &paletteBlue, &paletteWhite, &paletteCyan,
                 &paletteMagenta, &paletteGrey, &paletteYellow}},
    {.shape = &dodecahedron,
     .meshDivisions = 10,
     .bulgeAmplitude = 2.0f,
     .colours = {&paletteRed, &paletteGreen, &paletteCyan, &paletteBlue, &paletteMagenta,
                 &paletteYellow, &paletteGreen, &paletteCyan, &paletteRed, &paletteMagenta,
                 &paletteBlue, &paletteYellow}},
    {.shape = &icosahedron,
     .meshDivisions = 15,
     .bulgeAmplitude = 2.5f,
     .colours = {&paletteRed,    &paletteGreen,   &paletteBlue,    &paletteCyan,
                 &paletteYellow, &paletteMagenta, &paletteRed,     &paletteGreen,
                 &paletteBlue,   &paletteWhite,   &paletteCyan,    &paletteYellow,
                 &paletteMagenta, &paletteRed,    &paletteGreen,   &paletteBlue,
                 &paletteCyan,   &paletteYellow,  &paletteMagenta, &paletteGrey}},
};

const int solidCount = static_cast<int>(std::size(solidTable));
