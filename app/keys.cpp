#include "app/keys.h"

#include <cstdlib>

#include "app/selection.h"

namespace {

constexpr unsigned char returnKey = 13;
constexpr unsigned char escapeKey = 27;
constexpr unsigned char spaceKey = 32;

}  // namespace

void onKey(unsigned char key, int, int) {
  switch (key) {
    case returnKey: smoothShading ^= 1; break;
    case escapeKey: std::exit(0);
    case spaceKey: greyFaces ^= 1; break;
    case '1': activeSolid = 1; break;
    case '2': activeSolid = 2; break;
    case '3': activeSolid = 3; break;
    case '4': activeSolid = 4; break;
    case '5': activeSolid = 5; break;
    default: break;
  }
  applySolidSelection();
}
