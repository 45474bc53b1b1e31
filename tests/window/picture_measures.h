// Measures of the demo's pictures that hold at every phase of the animation.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "harness/x_session.h"

// What a face colour looks like once lit: the lights and the ambient add
// grey, so the hue is the colour minus its smallest channel.
enum HueClass { black, achromaticDark, achromaticBright, red, green, blue, cyan, yellow, magenta, hueClassCount };

HueClass classify(std::uint32_t pixel);
const char* hueName(int hue);

struct HueCensus {
  std::array<int, hueClassCount> pixels{};
  int lit() const;  // every pixel that is not black
  int chromatic() const;
  bool has(HueClass hue, int atLeast) const { return pixels[hue] >= atLeast; }
  std::string text() const;
};

HueCensus census(const Picture& picture);

// Pixels whose three channels differ by more than `tolerance`.
int chromaticPixels(const Picture& picture, int tolerance = 2);


int differingPixels(const Picture& a, const Picture& b);

// Which of the five solids a run of pictures shows, 1 to 5, or 0 when it
// fits none (a solid added to the table needs its signs here too). The
// pictures should span a few seconds, so that both the puffed-up and the
// spiky phase are among them. Each solid has its own face colours, and the
// number of faces in view sets how many colours a picture can hold:
// - the tetrahedron never shows cyan, yellow or magenta;
// - the octahedron and icosahedron have a grey face, which shows as dark
//   grey; the cube and dodecahedron have no grey or white face at all (the
//   tetrahedron's white face looks dark grey where the light grazes it);
// - outside the puffed-up phase the cube shows at most three faces and the
//   octahedron four, while the dodecahedron shows four colours or more and
//   the icosahedron five or more.
int recogniseSolid(const std::vector<HueCensus>& pictures);


// Where the colour changes across a few pixels (but no face edge is
// crossed), the share of neighbouring pixels that are equal: smooth shading
// spreads the change over every step, flat shading keeps it at the edges of
// its small one-coloured triangles.
double zeroStepShareWhereColoursChange(const Picture& picture);
