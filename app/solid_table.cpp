/*
 * Supplies the per-solid data that the selection code copies out when a solid is chosen. Keys are
 * matched against the entries in turn, and an entry's position gives its activeSolid number, so
 * reordering entries changes which solid a given number means.
 */
#include "app/solid_table.h"

#include <iterator>

#include "app/palette.h"

// Each colour list needs at least as many entries as its shape's faceCount, since that many slots
// are copied: 4 for the tetrahedron, 20 for the icosahedron. Slots left out are null.
const SolidSettings solidTable[] = {
    {.key = '1',
     .name = "Tetrahedron",
     .shape = &tetrahedron,
     .meshDivisions = 23,
     .bulgeAmplitude = 2.5f,
     .colours = {&paletteRed, &paletteGreen, &paletteBlue, &paletteWhite}},
    {.key = '2',
     .name = "Hexahedron (Cube)",
     .shape = &cube,
     .meshDivisions = 20,
     .bulgeAmplitude = 2.0f,
     .colours = {&paletteRed, &paletteGreen, &paletteCyan, &paletteMagenta, &paletteYellow,
                 &paletteBlue}},
    {.key = '3',
     .name = "Octahedron",
     .shape = &octahedron,
     .meshDivisions = 21,
     .bulgeAmplitude = 2.5f,
     .colours = {&paletteRed, &paletteGreen, &paletteBlue, &paletteWhite, &paletteCyan,
                 &paletteMagenta, &paletteGrey, &paletteYellow}},
    {.key = '4',
     .name = "Dodecahedron",
     .shape = &dodecahedron,
     .meshDivisions = 10,
     .bulgeAmplitude = 2.0f,
     .colours = {&paletteRed, &paletteGreen, &paletteCyan, &paletteBlue, &paletteMagenta,
                 &paletteYellow, &paletteGreen, &paletteCyan, &paletteRed, &paletteMagenta,
                 &paletteBlue, &paletteYellow}},
    {.key = '5',
     .name = "Icosahedron",
     .shape = &icosahedron,
     .meshDivisions = 15,
     .bulgeAmplitude = 2.5f,
     .colours = {&paletteRed,    &paletteGreen,   &paletteBlue,    &paletteCyan,
                 &paletteYellow, &paletteMagenta, &paletteRed,     &paletteGreen,
                 &paletteBlue,   &paletteWhite,   &paletteCyan,    &paletteYellow,
                 &paletteMagenta, &paletteRed,    &paletteGreen,   &paletteBlue,
                 &paletteCyan,   &paletteYellow,  &paletteMagenta, &paletteGrey}},
};

// Counted here because the header declares the array without its size; key lookup and range check
// follow when an entry is added.
const int solidCount = static_cast<int>(std::size(solidTable));
