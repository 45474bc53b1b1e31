/*
 * Finds the rectangle of lit pixels in a frame and cuts a window around its centre. A size taken
 * over several frames gives them all crops of one size.
 */
#include "tools/crop.h"

#include <algorithm>

namespace {

constexpr int margin = 2;

}  // namespace

LitBox litBox(const Picture& picture) {
  // Starts inside out, so that the first lit pixel sets all four edges and a picture without one
  // stays empty.
  LitBox box = {picture.width, picture.height, -1, -1};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      if (!isLit(picture.at(x, y))) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

int cropSizeFor(const std::vector<Picture>& frames) {
  int side = 0;
  for (const Picture& frame : frames) {
    const LitBox box = litBox(frame);
    if (!box.empty()) side = std::max({side, box.width(), box.height()});
  }
  return side + 2 * margin;
}

Picture croppedAroundTheSolid(const Picture& frame, int size) {
  const LitBox box = litBox(frame);
  // The right edge is inclusive, hence the 1: columns 10 to 19 have their centre at 15.
  const int centreX = box.empty() ? frame.width / 2 : (box.left + box.right + 1) / 2;
  const int centreY = box.empty() ? frame.height / 2 : (box.top + box.bottom + 1) / 2;
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
  // frame smaller than the crop is taken whole.
  const int left = std::clamp(centreX - size / 2, 0, std::max(0, frame.width - size));
  const int top = std::clamp(centreY - size / 2, 0, std::max(0, frame.height - size));
  Picture crop;
  crop.width = std::min(size, frame.width);
  crop.height = std::min(size, frame.height);
  for (int y = 0; y < crop.height; ++y)
    for (int x = 0; x < crop.width; ++x) crop.pixels.push_back(frame.at(left + x, top + y));
  return crop;
}

double litShare(const Picture& picture) {
  return picture.pixels.empty() ? 0.0
                                : static_cast<double>(litPixels(picture)) /
                                      static_cast<double>(picture.pixels.size());
}
