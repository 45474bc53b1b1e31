// Thousands of keys of every code between frames: the selection state keeps
// its invariants and only frames move the clock.
#include <gtest/gtest.h>

#include <random>

#include "app/frame_loop.h"
#include "app/keys.h"
#include "app/selection.h"
#include "solids/face_state.h"
#include "tests/unit/expected_solids.h"
#include "tests/unit/program_fixture.h"

namespace {

// The state holds only if solidRenderer, meshDivisions and bulgeAmplitude all belong to the solid
// activeSolid names, so a key that changed one without the others is caught here. ASSERT in a void
// helper leaves the helper alone: the calling test goes on.
void expectInvariants() {
  ASSERT_TRUE(greyFaces == 0 || greyFaces == 1);
  ASSERT_TRUE(smoothShading == 0 || smoothShading == 1);
  // The range is checked before activeSolid is used to look up the expected solid.
  ASSERT_GE(activeSolid, 1);
  ASSERT_LE(activeSolid, static_cast<int>(expectedSolids().size()));
  const ExpectedSolid& expected = expectedSolid(activeSolid);
  ASSERT_EQ(solidRenderer, expected.renderer);
  ASSERT_EQ(meshDivisions, expected.meshDivisions);
  ASSERT_EQ(bulgeAmplitude, expected.bulgeAmplitude);
  const int faces = static_cast<int>(expected.colours.size());
  // With grey on, all faceColourSlots entries must point to paletteGrey. With it off, only the
  // solid's own faces are compared, and later slots may hold anything.
  for (int slot = 0; slot < (greyFaces ? faceColourSlots : faces); ++slot)
    ASSERT_EQ(faceColours[slot], greyFaces ? &paletteGrey : expected.colours[static_cast<std::size_t>(slot)])
        << "slot " << slot;
}

class KeyFuzzTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    select(1);
    onReshape(640, 480);
    gl().options.keepCalls = false;
    gl().options.keepPrimitives = false;
  }
};

TEST_F(KeyFuzzTest, RandomKeysBetweenFramesKeepTheState) {
  // A fixed seed repeats the same keys on each run with the same standard library, so a failing
  // round can be run again.
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> code(0, 255);
  std::uniform_int_distribution<int> burst(0, 12);
  int frames = 0;
  for (int round = 0; round < 2000; ++round) {
    const float clockBefore = animationClock;
    // A burst may be empty, and the frame must move the clock then too.
    for (int i = burst(random); i > 0; --i) {
      int key = code(random);
      if (key == 27) continue;  // ESC ends the program; its own test covers it
      onKey(static_cast<unsigned char>(key), code(random), -code(random));
      ASSERT_EQ(bitsOf(animationClock), bitsOf(clockBefore));
    }
    expectInvariants();
    renderFrame();
    ++frames;
    ASSERT_NE(bitsOf(animationClock), bitsOf(clockBefore));
  }
  EXPECT_EQ(gl().stackErrors, 0);
  EXPECT_EQ(gl().modelviewStack.size(), 1u);
  EXPECT_TRUE(gl().lists.empty());
}

TEST_F(KeyFuzzTest, EveryCodeAfterEveryStateKeepsTheState) {
  for (int before = 0; before < 256; ++before) {
    if (before == 27) continue;
    for (int key = 0; key < 256; ++key) {
      if (key == 27) continue;
      // Nothing is reset between pairs, so each pair starts from the state the earlier ones left.
      onKey(static_cast<unsigned char>(before), 0, 0);
      onKey(static_cast<unsigned char>(key), 0, 0);
      expectInvariants();
    }
  }
}

}  // namespace
