// The selection of the solid, its colours and shading, and the keys.
#include <gtest/gtest.h>

#include "app/frame_loop.h"
#include "app/keys.h"
#include "app/selection.h"
#include "app/solid_table.h"
#include "app/startup.h"
#include "solids/face_state.h"
#include "tests/unit/expected_solids.h"
#include "tests/unit/program_fixture.h"

namespace {

using namespace palette;
using SelectionTest = ProgramTest;

TEST_F(SelectionTest, EachSolidInstallsItsSettingsAndLeavesUnusedSlotsAlone) {
  // Only the address of the marker counts: the slots hold pointers, and the checks below compare
  // pointers, not colour values.
  const RgbaColour marker = {};
  ASSERT_EQ(solidCount, static_cast<int>(expectedSolids().size()));
  for (int solid = 1; solid <= solidCount; ++solid) {
    const ExpectedSolid& expected = expectedSolid(solid);
    SCOPED_TRACE(expected.name);
    EXPECT_STREQ(solidTable[solid - 1].name, expected.name);
    EXPECT_EQ(solidTable[solid - 1].shape->faceCount, static_cast<int>(expected.colours.size()));
    // Refilled for each solid, or a slot left from the solid before would pass for one this solid
    // had written.
    for (const RgbaColour*& colour : faceColours) colour = &marker;
    activeSolid = solid;
    applySolidSelection();
    EXPECT_EQ(solidRenderer, expected.renderer);
    EXPECT_EQ(meshDivisions, expected.meshDivisions);
    EXPECT_EQ(bitsOf(bulgeAmplitude), bitsOf(expected.bulgeAmplitude));
    for (int slot = 0; slot < faceColourSlots; ++slot) {
      const std::size_t used = expected.colours.size();
      // The tetrahedron has 4 colours, for example, so slots 0 to 3 must point to them and slots 4
      // to 19 must still point to the marker.
      EXPECT_EQ(faceColours[slot], slot < static_cast<int>(used) ? expected.colours[slot] : &marker)
          << "slot " << slot;
    }
  }
}

TEST_F(SelectionTest, PaletteValues) {
  const std::pair<const RgbaColour*, std::vector<float>> palette[] = {
      {R, {0.7f, 0.0f, 0.0f, 1.0f}}, {G, {0.1f, 0.5f, 0.2f, 1.0f}},
      {B, {0.0f, 0.0f, 0.7f, 1.0f}}, {C, {0.2f, 0.5f, 0.7f, 1.0f}},
      {Y, {0.7f, 0.7f, 0.0f, 1.0f}}, {M, {0.6f, 0.2f, 0.5f, 1.0f}},
      {W, {0.7f, 0.7f, 0.7f, 1.0f}}, {Grey, {0.2f, 0.2f, 0.2f, 1.0f}}};
  for (const auto& [colour, values] : palette)
    EXPECT_EQ(std::vector<float>(*colour, *colour + 4), values);
}

TEST_F(SelectionTest, SelectionOutsideTheTableChangesNothingButTheShadeModel) {
  // The selection counts from 1, so these would read entries -1, solidCount and -2 of the table if
  // they were not turned down.
  for (int solid : {0, solidCount + 1, -1}) {
    resetProgramState();
    activeSolid = solid;
    gl().forgetFrame();
    applySolidSelection();
    EXPECT_EQ(solidRenderer, nullptr);
    EXPECT_EQ(meshDivisions, 0);
    EXPECT_EQ(faceColours[0], nullptr);
    EXPECT_EQ(recordedTexts(), std::vector<std::string>{"glShadeModel(0x1D01)"});
  }
}

TEST_F(SelectionTest, GreyFacesCoverAllTwentySlotsAndComeOffAgain) {
  select(1);
  onKey(' ', 0, 0);
  // The solid is changed while grey is on, so the override has to be applied again after the new
  // solid's colours are installed.
  onKey('5', 0, 0);
  for (const RgbaColour* colour : faceColours) EXPECT_EQ(colour, Grey);

  // Solid 5 has 20 colours, as many as there are slots, so switching grey off leaves none of it
  // behind.
  onKey(' ', 0, 0);
  EXPECT_EQ(std::vector<const RgbaColour*>(faceColours, faceColours + 20), expectedSolid(5).colours);
}

TEST_F(SelectionTest, SmallerSolidAfterGreyKeepsGreyInItsUnusedSlots) {
  select(1);
  onKey(' ', 0, 0);
  onKey(' ', 0, 0);
  // The tetrahedron rewrote slots 0 to 3; the grey override left the rest.
  EXPECT_EQ(std::vector<const RgbaColour*>(faceColours, faceColours + 4), expectedSolid(1).colours);
  for (int slot = 4; slot < faceColourSlots; ++slot) EXPECT_EQ(faceColours[slot], Grey);
}

TEST_F(SelectionTest, ReturnTogglesTheShadeModelAtOnce) {
  select(1);
  onKey('\r', 0, 0);
  onKey('\r', 0, 0);
  // The record starts after select, so it holds just the two toggles: shading starts smooth, goes
  // flat and comes back.
  EXPECT_EQ(recordedTexts(),
            (std::vector<std::string>{"glShadeModel(0x1D00)", "glShadeModel(0x1D01)"}));
  EXPECT_EQ(gl().shadeModel, 0x1D01u);
}

// What each key code does to the selection state.
struct KeyEffect {
  int solid;
  int grey;
  int smooth;
};

// The digits from 1 choose the solids, one each.
KeyEffect expectedEffect(int key) {
  const int solids = static_cast<int>(expectedSolids().size());
  // The key '3' gives {3, 0, 1}: solid 3, no grey, smooth. The bound follows the number of
  // expected solids, so a digit beyond the last one falls through to the default and leaves solid
  // 1.
  if (key >= '1' && key < '1' + solids) return {key - '0', 0, 1};
  switch (key) {
    case 13: return {1, 0, 0};
    case 32: return {1, 1, 1};
    default: return {1, 0, 1};
  }
}

TEST_F(SelectionTest, KeyTableOverAllCodesOtherThanEscape) {
  for (int key = 0; key < 256; ++key) {
    // Escape ends the process, which would end this test run too; it has a test of its own.
    if (key == 27) continue;
    SCOPED_TRACE(key);
    resetProgramState();
    // Set after the reset and to a value other than zero, so that a key which cleared or moved the
    // clock would show.
    animationClock = 12.5f;
    select(1);
    onKey(static_cast<unsigned char>(key), 17, 23);

    const KeyEffect expected = expectedEffect(key);
    EXPECT_EQ(activeSolid, expected.solid);
    EXPECT_EQ(greyFaces, expected.grey);
    EXPECT_EQ(smoothShading, expected.smooth);
    EXPECT_EQ(solidRenderer, expectedSolid(expected.solid).renderer);
    EXPECT_EQ(faceColours[0], expected.grey ? Grey : expectedSolid(expected.solid).colours[0]);
    EXPECT_FLOAT_BITS(animationClock, bitsOf(12.5f));
    // Every key that returns applies the selection, and so the shade model.
    EXPECT_EQ(recordedTexts(), std::vector<std::string>{expected.smooth ? "glShadeModel(0x1D01)"
                                                                         : "glShadeModel(0x1D00)"});
  }
}

TEST_F(SelectionTest, EscapeEndsTheProgramWithStatusZero) {
  select(1);
  // The key runs in a child process, since onKey does not return here.
  EXPECT_EXIT(onKey(27, 0, 0), testing::ExitedWithCode(0), "");
}

// The scripted loop: keys between frames never move the clock, frames do.
TEST_F(SelectionTest, KeysBetweenFramesLeaveTheClockToTheFrames) {
  gl().options.keepPrimitives = false;
  gl().script.frames = 6;
  // Each pair is a frame and a key. In turn they choose solid 2, turn grey on, turn smooth shading
  // off, do nothing for 'a', and choose solid 5. Grey and flat shading outlast the change of
  // solid, so the run ends with 5, 1 and 0.
  gl().script.keys = {{1, '2'}, {2, ' '}, {3, '\r'}, {3, 'a'}, {4, '5'}};
  ASSERT_TRUE(openDemoWindow());
  prepareDemo();
  glutMainLoop();

  // Compared by bits, so even a rounding difference in how the frames add up the clock fails the
  // test.
  EXPECT_FLOAT_BITS(animationClock, clockAfterSixFrames);
  EXPECT_EQ(activeSolid, 5);
  EXPECT_EQ(greyFaces, 1);
  EXPECT_EQ(smoothShading, 0);
}

}  // namespace
