#include "app/solid_table.h"

#include <iterator>

#include "app/palette.h"
#include "solids/renderers.h"
#include "solids/solid_faces.h"
#include "solids/square_face.h"

const SolidSettings solidTable[] = {
    {"tetrahedron", renderTetrahedron, emitTetrahedronFace, 23, 2.5f, 4,
     {&paletteRed, &paletteGreen, &paletteBlue, &paletteWhite}},
    {"cube", renderCube, emitSquareFace, 20, 2.0f, 6,
     {&paletteRed, &paletteGreen, &paletteCyan, &paletteMagenta, &paletteYellow,
      &paletteBlue}},
    {"octahedron", renderOctahedron, emitOctahedronFace, 21, 2.5f, 8,
     {&paletteRed, &paletteGreen, &paletteBlue, &paletteWhite, &paletteCyan,
      &paletteMagenta, &paletteGrey, &paletteYellow}},
    {"dodecahedron", renderDodecahedron, emitDodecahedronFace, 10, 2.0f, 12,
     {&paletteRed, &paletteGreen, &paletteCyan, &paletteBlue, &paletteMagenta,
      &paletteYellow, &paletteGreen, &paletteCyan, &paletteRed, &paletteMagenta,
      &paletteBlue, &paletteYellow}},
    {"icosahedron", renderIcosahedron, emitIcosahedronFace, 15, 2.5f, 20,
     {&paletteRed,    &paletteGreen,   &paletteBlue,    &paletteCyan,
      &paletteYellow, &paletteMagenta, &paletteRed,     &paletteGreen,
      &paletteBlue,   &paletteWhite,   &paletteCyan,    &paletteYellow,
      &paletteMagenta, &paletteRed,    &paletteGreen,   &paletteBlue,
      &paletteCyan,   &paletteYellow,  &paletteMagenta, &paletteGrey}},
};

const int solidCount = static_cast<int>(std::size(solidTable));
