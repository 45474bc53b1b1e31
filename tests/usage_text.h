// The usage text the program writes at start, byte for byte.
#pragma once

#include <string>

inline const std::string usageText =
    "Plenara - Shows morphing platonic polyhedra\n"
    "Written by the Plenara developers\n\n"
    "  [1]    - Tetrahedron\n"
    "  [2]    - Hexahedron (Cube)\n"
    "  [3]    - Octahedron\n"
    "  [4]    - Dodecahedron\n"
    "  [5]    - Icosahedron\n"
    "[SPACE]  - Toggle colored faces\n"
    "[RETURN] - Toggle smooth/flat shading\n"
    " [ESC]   - Quit\n";
