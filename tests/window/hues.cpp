/*
 * Sorts a pixel into black, one of two greys or the nearest palette hue, after taking away its
 * smallest channel and scaling the rest so that brightness and added grey drop out.
 */
#include "tests/window/hues.h"

#include <algorithm>
#include <cmath>

namespace {

// The hues of the palette with their smallest channel taken away, scaled to
// a largest channel of 1.
struct HueDirection {
  HueClass hue;
  double r, g, b;
};

constexpr HueDirection hueDirections[] = {
    {red, 1.0, 0.0, 0.0},    {green, 0.0, 1.0, 0.25},  {blue, 0.0, 0.0, 1.0},
    {cyan, 0.0, 0.6, 1.0},   {yellow, 1.0, 1.0, 0.0},  {magenta, 1.0, 0.0, 0.75},
};

}  // namespace

HueClass classify(std::uint32_t pixel) {
  const int channelR = static_cast<int>(pixel >> 16 & 0xFF);
  const int channelG = static_cast<int>(pixel >> 8 & 0xFF);
  const int channelB = static_cast<int>(pixel & 0xFF);
  const int top = std::max({channelR, channelG, channelB});
  const int bottom = std::min({channelR, channelG, channelB});
  if (top < 8) return black;
  const int chroma = top - bottom;
  // Chroma below a fifth of the largest channel counts as grey: at a top of 200, 39 is grey and 40
  // a hue. What passes is at least 12, so the divisions below are never by zero.
  if (chroma < 12 || chroma * 5 < top) return top > 100 ? achromaticBright : achromaticDark;
  const double r = double(channelR - bottom) / chroma;
  const double g = double(channelG - bottom) / chroma;
  const double b = double(channelB - bottom) / chroma;
  HueClass best = red;
  double bestDistance = 1e9;
  // Pixel 0x3070B0 becomes (0, 0.5, 1), at 0.01 from cyan and 0.25 from blue.
  for (const HueDirection& direction : hueDirections) {
    const double d = std::pow(r - direction.r, 2) + std::pow(g - direction.g, 2) +
                     std::pow(b - direction.b, 2);
    if (d < bestDistance) {
      bestDistance = d;
      best = direction.hue;
    }
  }
  return best;
}

const char* hueName(int hue) {
  // In the order of HueClass; hue must be below hueClassCount, as nothing checks it.
  static const char* const names[] = {"black", "dark grey", "light grey", "red",    "green",
                                      "blue",  "cyan",      "yellow",     "magenta"};
  return names[hue];
}
