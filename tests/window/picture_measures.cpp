#include "tests/window/picture_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct Channels {
  int r, g, b;
};

Channels channelsOf(std::uint32_t pixel) {
  return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
          static_cast<int>(pixel & 0xFF)};
}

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
  const Channels c = channelsOf(pixel);
  const int top = std::max({c.r, c.g, c.b});
  const int bottom = std::min({c.r, c.g, c.b});
  if (top < 8) return black;
  const int chroma = top - bottom;
  if (chroma < 12 || chroma * 5 < top) return top > 100 ? achromaticBright : achromaticDark;
  const double r = double(c.r - bottom) / chroma;
  const double g = double(c.g - bottom) / chroma;
  const double b = double(c.b - bottom) / chroma;
  HueClass best = red;
  double bestDistance = 1e9;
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
  static const char* const names[] = {"black", "dark grey", "light grey", "red",    "green",
                                      "blue",  "cyan",      "yellow",     "magenta"};
  return names[hue];
}

int HueCensus::lit() const {
  int total = 0;
  for (int hue = achromaticDark; hue < hueClassCount; ++hue) total += pixels[hue];
  return total;
}

int HueCensus::chromatic() const {
  int total = 0;
  for (int hue = red; hue < hueClassCount; ++hue) total += pixels[hue];
  return total;
}

std::string HueCensus::text() const {
  std::string result;
  for (int hue = achromaticDark; hue < hueClassCount; ++hue)
    if (pixels[hue] > 0) result += std::string(hueName(hue)) + " " + std::to_string(pixels[hue]) + ", ";
  return result;
}

HueCensus census(const Picture& picture) {
  HueCensus result;
  for (std::uint32_t pixel : picture.pixels) ++result.pixels[classify(pixel)];
  return result;
}

int chromaticPixels(const Picture& picture, int tolerance) {
  int count = 0;
  for (std::uint32_t pixel : picture.pixels) {
    const Channels c = channelsOf(pixel);
    if (std::abs(c.r - c.g) > tolerance || std::abs(c.g - c.b) > tolerance ||
        std::abs(c.r - c.b) > tolerance)
      ++count;
  }
  return count;
}

int differingPixels(const Picture& a, const Picture& b) {
  if (a.pixels.size() != b.pixels.size()) return static_cast<int>(std::max(a.pixels.size(), b.pixels.size()));
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

namespace {

constexpr int faceInView = 150;  // pixels of a colour that make a face

int coloursInView(const HueCensus& picture) {
  int colours = 0;
  for (int hue = red; hue < hueClassCount; ++hue) colours += picture.has(static_cast<HueClass>(hue), faceInView);
  return colours;
}

int largestChannelStep(std::uint32_t a, std::uint32_t b) {
  const Channels x = channelsOf(a);
  const Channels y = channelsOf(b);
  return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

}  // namespace

int recogniseSolid(const std::vector<HueCensus>& pictures) {
  bool warmHues = false;
  bool greyFace = false;
  std::vector<int> colourCounts;
  for (const HueCensus& picture : pictures) {
    if (picture.lit() < 500) continue;
    warmHues = warmHues || picture.has(cyan, faceInView) || picture.has(yellow, faceInView) ||
               picture.has(magenta, faceInView);
    greyFace = greyFace || picture.has(achromaticDark, faceInView);
    colourCounts.push_back(coloursInView(picture));
  }
  if (colourCounts.size() < 4) return 0;
  if (!warmHues) return 1;
  // The fourth fewest, so that one odd glimpse (a face edge-on, a balloon
  // hiding another) does not decide.
  std::sort(colourCounts.begin(), colourCounts.end());
  const int fewColours = colourCounts[3];
  if (greyFace) return fewColours <= 4 ? 3 : 5;
  return fewColours <= 3 ? 2 : 4;
}

double zeroStepShareWhereColoursChange(const Picture& picture) {
  constexpr int window = 6;
  constexpr int enoughChange = 8;
  long steps = 0;
  long zeroSteps = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x + window <= picture.width; ++x) {
      int total = 0;
      int zeros = 0;
      bool lit = true;
      for (int k = 0; k + 1 < window && lit; ++k) {
        lit = isLit(picture.at(x + k, y)) && isLit(picture.at(x + k + 1, y));
        const int step = largestChannelStep(picture.at(x + k, y), picture.at(x + k + 1, y));
        total += step;
        zeros += step == 0;
      }
      if (!lit || total < enoughChange || total > 40) continue;
      steps += window - 1;
      zeroSteps += zeros;
    }
  return steps == 0 ? 0.0 : double(zeroSteps) / double(steps);
}
