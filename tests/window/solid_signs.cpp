/*
 * Turns each face colour into a pixel, classifies it and gathers the classes into a sign, which
 * describe puts into words; classes ordered below red count as having no hue.
 */
#include "tests/window/solid_signs.h"

#include <algorithm>
#include <cmath>

namespace {

// A face colour as a pixel of the same hue, 0xRRGGBB.
std::uint32_t pixelOf(const RgbaColour& colour) {
  std::uint32_t pixel = 0;
  // Red ends up in the highest byte: 1, 0.5, 0 gives 0xFF8000.
  for (int channel = 0; channel < 3; ++channel)
    pixel = pixel << 8 | static_cast<std::uint32_t>(std::lround(std::clamp(colour[channel], 0.0f, 1.0f) * 255.0f));
  return pixel;
}

}  // namespace

int SolidSign::hueCount() const { return static_cast<int>(std::count(hues.begin(), hues.end(), true)); }

SolidSign signOf(const SolidSettings& solid) {
  SolidSign sign;
  for (int slot = 0; slot < solid.shape->faceCount; ++slot) {
    const HueClass hue = classify(pixelOf(*solid.colours[slot]));
    // Entries below red stay false, so hueCount leaves them out.
    if (hue >= red) sign.hues[hue] = true;
    if (hue == achromaticDark) sign.greyFace = true;
  }
  // Needs the hues complete: six faces with two hues give min(3, 2) = 2.
  sign.coloursInView = std::min(solid.shape->faceCount / 2, sign.hueCount());
  return sign;
}

bool hasFaceWithoutHue(const SolidSettings& solid) {
  for (int slot = 0; slot < solid.shape->faceCount; ++slot)
    if (classify(pixelOf(*solid.colours[slot])) < red) return true;
  return false;
}

std::string describe(const SolidSign& sign) {
  std::string text;
  int said = 0;
  for (int hue = red; hue < hueClassCount; ++hue) {
    if (!sign.hues[hue]) continue;
    ++said;
    // The first hue is tested before the last, so a lone hue gets no " and ".
    text += std::string(said == 1 ? "" : said == sign.hueCount() ? " and " : ", ") + hueName(hue);
  }
  if (said == 0) text = "no hue";
  return text + (sign.greyFace ? ", a grey face, " : ", no grey face, ") + std::to_string(sign.coloursInView) +
         " colours in view";
}
