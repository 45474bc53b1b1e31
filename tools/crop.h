// Windows cut out of the program's frames around the solid: every pixel as
// it was, none scaled.
#pragma once

#include <vector>

#include "harness/picture.h"

// The smallest rectangle holding every lit pixel; empty when none is.
struct LitBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

LitBox litBox(const Picture& picture);

// The side of the smallest square that holds the solid of every frame with
// a black margin around it.
int cropSizeFor(const std::vector<Picture>& frames);

// The square of side `size` centred on the frame's solid, moved inwards
// where it would leave the frame.
Picture croppedAroundTheSolid(const Picture& frame, int size);

// The share of a picture's pixels that are lit, from 0 to 1.
double litShare(const Picture& picture);
