// Animated WebP pictures read back frame by frame, as a viewer shows them.
#pragma once

#include <string>
#include <vector>

#include "harness/picture.h"

struct Animation {
  int width = 0;
  int height = 0;
  std::vector<Picture> frames;  // each the whole canvas, as shown
};

// Empty (no frames) when the file is no animation that can be read.
Animation readAnimation(const std::string& path);
