// The window tests' recogniser of solids (picture_measures.h) for the web
// tests, over pictures of the page's canvas: writes which solid of the
// table they show, from 1, or 0 for none, on a line of its own, then what
// each picture held. Usage: plenara_recognise_solid PICTURE.png...
#include <cstdio>
#include <vector>

#include "tests/window/picture_measures.h"

int main(int argc, char** argv) {
  std::vector<HueCensus> censuses;
  for (int i = 1; i < argc; ++i) {
    const Picture picture = Picture::loadPng(argv[i]);
    if (picture.pixels.empty()) {
      std::fprintf(stderr, "plenara_recognise_solid: %s is no picture\n", argv[i]);
      return 2;
    }
    censuses.push_back(census(picture));
  }
  std::printf("%d\n", recogniseSolid(censuses));
  for (const HueCensus& picture : censuses) std::printf("%s\n", picture.text().c_str());
  return 0;
}
