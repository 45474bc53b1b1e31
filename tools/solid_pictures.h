// What the showcase and the preview call their picture of a solid: its key
// and its name, "2-hexahedron-cube", so that the pictures sort in the
// keys' order. Their pictures of the modes (grey faces, flat shading)
// have names without a number.
#pragma once

#include <string>

#include "app/solid_table.h"

std::string solidPictureName(const SolidSettings& solid);
