/*
 * Turns pictures into counts and judges them. One path sorts each pixel into a hue class, adds up
 * a census per picture, condenses a run of them into the sign that was seen, and scores the solids
 * of the table against it. The other measures compare pixel values directly. The hue loops rely on
 * the order of the classes: black comes before achromaticDark, and the coloured ones run from red
 * to the end.
 */
#include "tests/window/picture_measures.h"

#include <algorithm>
#include <cstdlib>

#include "app/solid_table.h"
#include "tests/window/solid_signs.h"

namespace {

struct Channels {
  int r, g, b;
};

Channels channelsOf(std::uint32_t pixel) {
  return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
          static_cast<int>(pixel & 0xFF)};
}

}  // namespace

// Equals the picture's pixel count, as census adds one per pixel; seenIn takes the picture's size
// from it.
int HueCensus::all() const {
  int total = 0;
  for (int count : pixels) total += count;
  return total;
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
    // All three pairs are needed: 100, 102, 104 passes both neighbouring pairs at tolerance 2, but
    // red and blue differ by 4.
    if (std::abs(c.r - c.g) > tolerance || std::abs(c.g - c.b) > tolerance ||
        std::abs(c.r - c.b) > tolerance)
      ++count;
  }
  return count;
}

int differingPixels(const Picture& a, const Picture& b) {
  // Unequal pixel counts count as wholly different, at the larger count.
  if (a.pixels.size() != b.pixels.size()) return static_cast<int>(std::max(a.pixels.size(), b.pixels.size()));
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

namespace {

int largestChannelStep(std::uint32_t a, std::uint32_t b) {
  const Channels x = channelsOf(a);
  const Channels y = channelsOf(b);
  return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

// What a run of pictures shows of its solid's sign.
struct SeenSign {
  std::array<bool, hueClassCount> hues{};
  bool darkGrey = false;
  int fewColours = 0;  // the fourth fewest colours in a picture
  int usable = 0;      // pictures with enough of the solid in them
};

SeenSign seenIn(const std::vector<HueCensus>& pictures) {
  SeenSign seen;
  std::vector<int> colourCounts;
  for (const HueCensus& picture : pictures) {
    // A 320 x 240 picture has share 0.25, so it needs 125 lit pixels and 37.5 per face.
    const double share = picture.all() / (640.0 * 480.0);
    if (picture.lit() < 500 * share) continue;
    int colours = 0;
    for (int hue = achromaticDark; hue < hueClassCount; ++hue) {
      if (picture.pixels[hue] < 150 * share) continue;  // less than a face
      if (hue == achromaticDark) seen.darkGrey = true;
      if (hue >= red) seen.hues[hue] = true;
      colours += hue >= red;
    }
    colourCounts.push_back(colours);
  }
  seen.usable = static_cast<int>(colourCounts.size());
  // The fourth fewest, so that one odd glimpse (a face edge-on, a balloon
  // hiding another) does not decide.
  std::sort(colourCounts.begin(), colourCounts.end());
  if (seen.usable >= 4) seen.fewColours = colourCounts[3];
  return seen;
}

// One-sided for hues: a seen hue the solid lacks rules it out, while an unseen hue of the solid
// does not.
bool fits(const SolidSettings& solid, const SolidSign& sign, const SeenSign& seen) {
  for (int hue = red; hue < hueClassCount; ++hue)
    if (seen.hues[hue] && !sign.hues[hue]) return false;
  if (seen.darkGrey && !hasFaceWithoutHue(solid)) return false;
  return seen.darkGrey || !sign.greyFace;
}

// Lower is likelier: the fewest hues, then the smallest view that holds
// the colours seen, or else the one that falls the least short of them.
int unlikelihood(const SolidSign& sign, const SeenSign& seen) {
  const int shortOf = seen.fewColours - sign.coloursInView;
  // With 3 hues and 2 colours seen, a view of 2 scores 3002, a view of 4 scores 3004 and a view of
  // 1 scores 3101.
  return sign.hueCount() * 1000 + (shortOf <= 0 ? sign.coloursInView : 100 + shortOf);
}

}  // namespace

int recogniseSolid(const std::vector<HueCensus>& pictures) {
  const SeenSign seen = seenIn(pictures);
  if (seen.usable < 4) return 0;
  int best = 0;
  int bestUnlikelihood = 0;
  bool tied = false;
  for (int i = 0; i < solidCount; ++i) {
    const SolidSign sign = signOf(solidTable[i]);
    if (!fits(solidTable[i], sign, seen)) continue;
    const int unlikely = unlikelihood(sign, seen);
    // Must come before the update, or each new best would tie with itself. Scores 3002, 3002, 2001
    // choose the third; without it the answer is 0.
    if (best != 0 && unlikely == bestUnlikelihood) tied = true;
    if (best == 0 || unlikely < bestUnlikelihood) {
      best = i + 1;
      bestUnlikelihood = unlikely;
      tied = false;
    }
  }
  return tied ? 0 : best;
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
      // Six pixels give five steps, and a black pixel discards the window. Steps 2, 2, 2, 2, 2 add
      // no zeros, while 0, 0, 10, 0, 0 add four of five.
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
  // Without a qualifying window there is nothing to divide by, and the result reads as fully
  // smooth.
  return steps == 0 ? 0.0 : double(zeroSteps) / double(steps);
}
