// The window and the web tests tell the solids apart on screen by their
// signs, which their rows of the solid table make (tests/window/
// solid_signs.h). A solid whose colours give it another one's sign fails
// here, before any picture is taken.
#include <gtest/gtest.h>

#include "app/solid_table.h"
#include "tests/window/solid_signs.h"

namespace {

TEST(SolidSigns, EverySolidHasASignOfItsOwn) {
  for (int i = 0; i < solidCount; ++i)
    for (int j = i + 1; j < solidCount; ++j) {
      const SolidSign sign = signOf(solidTable[j]);
      if (sign == signOf(solidTable[i]))
        ADD_FAILURE() << "solid " << j + 1 << " (" << solidTable[j].name << ") looks like solid " << i + 1 << " ("
                      << solidTable[i].name << ") to the tests that recognise a solid on screen: both show "
                      << describe(sign) << ". Give it face colours of other hues, or a grey face where the other "
                      << "has none, or none where it has one.";
    }
}

// The sign follows the colours of the faces a solid draws, and no others.
TEST(SolidSigns, ASignIsTheHuesOfTheFacesDrawnAndWhetherOneIsGrey) {
  const SolidShape twoFaces = {nullptr, 2};
  const RgbaColour red = {0.7f, 0.0f, 0.0f, 1.0f};
  const RgbaColour paleRed = {0.9f, 0.5f, 0.5f, 1.0f};
  const RgbaColour grey = {0.2f, 0.2f, 0.2f, 1.0f};
  const RgbaColour white = {0.7f, 0.7f, 0.7f, 1.0f};
  const RgbaColour blue = {0.0f, 0.0f, 0.7f, 1.0f};
  const auto solid = [&twoFaces](const RgbaColour* first, const RgbaColour* second, const RgbaColour* third) {
    return SolidSettings{.key = '1', .name = "", .shape = &twoFaces, .meshDivisions = 1, .bulgeAmplitude = 1.0f,
                         .colours = {first, second, third}};
  };
  // Its third colour is for a face it does not draw.
  const SolidSettings redAndGrey = solid(&red, &grey, &blue);
  const SolidSettings redAndPaleRed = solid(&red, &paleRed, nullptr);
  const SolidSettings redAndWhite = solid(&red, &white, nullptr);
  EXPECT_EQ(describe(signOf(redAndGrey)), "red, a grey face, 1 colours in view");
  EXPECT_EQ(signOf(redAndPaleRed), signOf(redAndWhite)) << "a white face is no hue and no grey face";
  EXPECT_TRUE(hasFaceWithoutHue(redAndWhite));
  EXPECT_FALSE(hasFaceWithoutHue(redAndPaleRed));
}

}  // namespace
