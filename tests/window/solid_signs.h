// What tells the solids of the table apart on screen, made from each one's
// row: the hues its face colours show once lit, whether one of its faces
// looks dark grey, and how many colours one view of it holds. Pictures of a
// solid show its sign; two solids with the same sign cannot be told apart.
#pragma once

#include <array>
#include <string>

#include "app/solid_table.h"
#include "tests/window/hues.h"

struct SolidSign {
  std::array<bool, hueClassCount> hues{};  // the hues of its faces, red to magenta
  bool greyFace = false;                   // a face that looks dark grey wherever it is lit
  int coloursInView = 0;                   // at most half its faces show at once, and at most its hues

  bool operator==(const SolidSign&) const = default;
  int hueCount() const;
};

SolidSign signOf(const SolidSettings& solid);

// A grey or white face: it may look dark grey where the light grazes it, so
// pictures of a solid without one show no dark grey.
bool hasFaceWithoutHue(const SolidSettings& solid);

// "red, green and blue, no grey face, 2 colours in view".
std::string describe(const SolidSign& sign);
