// What each solid installs, written out by hand apart from the program's
// solid table, so that a slip in either shows against the other.
#pragma once

#include <vector>

#include "app/palette.h"
#include "app/selection.h"
#include "solids/renderers.h"

struct ExpectedSolid {
  const char* name;  // as users see it
  SolidRenderer renderer;
  int meshDivisions;
  float bulgeAmplitude;
  std::vector<const RgbaColour*> colours;  // slot by slot, one per face
};

namespace palette {
inline const RgbaColour* const R = &paletteRed;
inline const RgbaColour* const G = &paletteGreen;
inline const RgbaColour* const B = &paletteBlue;
inline const RgbaColour* const C = &paletteCyan;
inline const RgbaColour* const Y = &paletteYellow;
inline const RgbaColour* const M = &paletteMagenta;
inline const RgbaColour* const W = &paletteWhite;
inline const RgbaColour* const Grey = &paletteGrey;
}  // namespace palette

// Entry i is solid i + 1, chosen by the key '1' + i.
inline const std::vector<ExpectedSolid>& expectedSolids() {
  using namespace palette;
  static const std::vector<ExpectedSolid> solids = {
      {"Tetrahedron", renderTetrahedron, 23, 2.5f, {R, G, B, W}},
      {"Hexahedron (Cube)", renderCube, 20, 2.0f, {R, G, C, M, Y, B}},
      {"Octahedron", renderOctahedron, 21, 2.5f, {R, G, B, W, C, M, Grey, Y}},
      {"Dodecahedron", renderDodecahedron, 10, 2.0f, {R, G, C, B, M, Y, G, C, R, M, B, Y}},
      {"Icosahedron", renderIcosahedron, 15, 2.5f,
       {R, G, B, C, Y, M, R, G, B, W, C, Y, M, R, G, B, C, Y, M, Grey}},
  };
  return solids;
}

inline const ExpectedSolid& expectedSolid(int solid) { return expectedSolids()[static_cast<std::size_t>(solid - 1)]; }
