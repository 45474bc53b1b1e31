#include "app/keys.h"

#include <cstdlib>

#include "app/selection.h"
#include "app/solid_table.h"

namespace {

constexpr unsigned char returnKey = 13;
constexpr unsigned char escapeKey = 27;
constexpr unsigned char spaceKey = 32;

// The digit '1' + i chooses entry i of the solid table.
void chooseSolidByDigit(unsigned char key) {
  if (key < '1' || key > '9') return;
  const int solid = key - '0';
  if (solid <= solidCount) activeSolid = solid;
}

}  // namespace

void onKey(unsigned char key, int, int) {
  switch (key) {
    case returnKey: smoothShading ^= 1; break;
    case escapeKey: std::exit(0);
    case spaceKey: greyFaces ^= 1; break;
    default: chooseSolidByDigit(key); break;
  }
  applySolidSelection();
}
