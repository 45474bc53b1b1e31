/*
 * Turns a key press into a change of the selection state, then applies the whole selection again.
 */
#include "app/keys.h"

#include <cstdlib>

#include "app/selection.h"
#include "app/solid_table.h"

namespace {

constexpr unsigned char returnKey = 13;
constexpr unsigned char escapeKey = 27;
constexpr unsigned char spaceKey = 32;

// A solid's key chooses its entry of the solid table.
void chooseSolidByKey(unsigned char key) {
  // A key that no entry has leaves activeSolid as it was.
  for (int i = 0; i < solidCount; ++i)
    if (static_cast<unsigned char>(solidTable[i].key) == key) activeSolid = i + 1;
}

}  // namespace

void onKey(unsigned char key, int, int) {
  switch (key) {
    case returnKey: smoothShading ^= 1; break;
    case escapeKey: std::exit(0);
    case spaceKey: greyFaces ^= 1; break;
    default: chooseSolidByKey(key); break;
  }
  // Reinstalling also brings the table's colours back when grey is switched off.
  applySolidSelection();
}
