// The cube's square face: its grid, its quad strips and its morph.
#include <gtest/gtest.h>

#include "gl/gl.h"
#include "solids/square_face.h"
#include "tests/unit/program_fixture.h"

namespace {

class SquareFaceTest : public ProgramTest {
 protected:
  static std::vector<EmittedStrip> build(int n, float bulge) {
    return compileFace(emitSquareFace, n, bulge);
  }
};

TEST_F(SquareFaceTest, QuadStripsFromTheBottomRowUpwards) {
  for (int n : {1, 7, 20}) {
    SCOPED_TRACE(n);
    const std::vector<EmittedStrip> strips = build(n, 0.0f);
    ASSERT_EQ(strips.size(), static_cast<std::size_t>(n));
    std::size_t vertices = 0;
    for (const EmittedStrip& strip : strips) {
      EXPECT_EQ(strip.mode, GL_QUAD_STRIP);
      EXPECT_EQ(strip.vertices.size(), static_cast<std::size_t>(2 * (n + 1)));
      vertices += strip.vertices.size();
      // Upper line before lower line, column by column from the left.
      EXPECT_GT(strip.vertices[0].position[1], strip.vertices[1].position[1]);
      EXPECT_LT(strip.vertices[0].position[0], strip.vertices[2].position[0]);
    }
    EXPECT_EQ(vertices, static_cast<std::size_t>(2 * n * (n + 1)));
    if (n > 1) {
      EXPECT_LT(strips.front().vertices[1].position[1], strips.back().vertices[1].position[1]);
    }
  }
  std::size_t vertices = 0;
  for (const EmittedStrip& strip : build(20, 0.0f)) vertices += strip.vertices.size();
  EXPECT_EQ(vertices, 840u);
}

TEST_F(SquareFaceTest, OutermostGridLinesAreExactlyMinusOneAndOne) {
  const std::vector<EmittedStrip> strips = build(20, 0.0f);
  EXPECT_EQ(strips.front().vertices[1].position[1], -1.0f);  // y0 of row 0
  EXPECT_EQ(strips.back().vertices[0].position[1], 1.0f);    // y1 of row 19
  EXPECT_EQ(strips[5].vertices[0].position[0], -1.0f);       // column 0
  EXPECT_EQ(strips[5].vertices[40].position[0], 1.0f);       // column 20
}

// The divisor 2.0000000000000004 changes the double quotient only: after
// rounding, the coefficient is the bulge halved, for every finite bulge.
TEST_F(SquareFaceTest, CoefficientIsTheBulgeHalvedExactly) {
  const float bulges[] = {0.4f, -1.3f, 2.1f, 1e-38f, 3e38f, -7.0e-45f, 0.6666667f};
  for (float bulge : bulges) {
    SCOPED_TRACE(bulge);
    const std::vector<EmittedStrip> strips = build(2, bulge);
    // The corner (1, 1) lands where a coefficient of exactly bulge / 2 puts it.
    const float* corner = strips[1].vertices[4].position;  // row 1 column 2, y1: (1, 1)
    const float k = bulge / 2.0f;
    const float a = 1.0f - (1.0f * 1.0f + 1.0f * 1.0f) * k;
    EXPECT_FLOAT_BITS(corner[0], bitsOf(a * 1.0f));
  }
}

}  // namespace
