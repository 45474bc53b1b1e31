// Measures of the demo's pictures that hold at every phase of the animation.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "harness/picture.h"
#include "tests/window/hues.h"

struct HueCensus {
  std::array<int, hueClassCount> pixels{};
  int all() const;  // the picture's, black ones too
  int lit() const;  // every pixel that is not black
  int chromatic() const;
  std::string text() const;
};

HueCensus census(const Picture& picture);

// Pixels whose three channels differ by more than `tolerance`.
int chromaticPixels(const Picture& picture, int tolerance = 2);


int differingPixels(const Picture& a, const Picture& b);

// Which solid of the table a run of pictures shows, from 1, or 0 when it
// fits none or two alike. The pictures should span a few seconds, so that
// both the puffed-up and the spiky phase are among them. They show the
// solid's sign (solid_signs.h): the hues seen are among its hues, dark grey
// shows only on a solid with a grey or white face and always on one with a
// grey face, and most pictures hold no more colours than its view does.
// Of the solids that fit, it is the one with the fewest hues, then the one
// whose view holds the fewest colours that are seen. How many pixels make a
// face follows the pictures' size (150 of 640 x 480).
int recogniseSolid(const std::vector<HueCensus>& pictures);

// Where the colour changes across a few pixels (but no face edge is
// crossed), the share of neighbouring pixels that are equal: smooth shading
// spreads the change over every step, flat shading keeps it at the edges of
// its small one-coloured triangles.
double zeroStepShareWhereColoursChange(const Picture& picture);
