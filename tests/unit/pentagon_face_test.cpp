// The dodecahedron's pentagonal face: its corner table, rings and sectors.
#include <gtest/gtest.h>

#include <cmath>

#include "gl/gl.h"
#include "solids/pentagon_face.h"
#include "tests/unit/program_fixture.h"

namespace {

class PentagonFaceTest : public ProgramTest {
 protected:
  // Compiles the face with n divisions and returns its strips in the order they were emitted,
  // innermost ring first.
  static std::vector<EmittedStrip> build(int n, float bulge) {
    return compileFace(emitPentagonFace, n, bulge);
  }
};

TEST_F(PentagonFaceTest, RingsOuterLoopSectorsInnerLoop) {
  for (int n : {1, 4, 10}) {
    SCOPED_TRACE(n);
    const std::vector<EmittedStrip> strips = build(n, 0.0f);
    ASSERT_EQ(strips.size(), static_cast<std::size_t>(5 * n));
    std::size_t vertices = 0;
    for (int k = 1; k <= n; ++k)
      for (int j = 0; j < 5; ++j) {
        // Rings count from 1 and sectors from 0, five strips to a ring, so ring 3, sector 2 is
        // strip 12.
        const EmittedStrip& strip = strips[(k - 1) * 5 + j];
        EXPECT_EQ(strip.mode, GL_TRIANGLE_STRIP);
        // Ring k has k + 1 vertices on its outer edge and k on its inner one.
        EXPECT_EQ(strip.vertices.size(), static_cast<std::size_t>(2 * k + 1));
        vertices += strip.vertices.size();
      }
    // The sum of 5 * (2k + 1) over the rings: for n = 4, 5 * (3 + 5 + 7 + 9) = 120 = 5 * 4 * 6.
    EXPECT_EQ(vertices, static_cast<std::size_t>(5 * n * (n + 2)));
  }
}

// One division: five triangles, corner j, the centre, corner j + 1, wound
// counter-clockwise seen from outside.
TEST_F(PentagonFaceTest, OneDivisionIsAFanOfFiveTriangles) {
  const double corners[5][2] = {{-0.809017, 0.262866}, {0, 0.850651}, {0.809017, 0.262866},
                                {0.5, -0.688191},      {-0.5, -0.688191}};
  const std::vector<EmittedStrip> strips = build(1, 0.0f);
  ASSERT_EQ(strips.size(), 5u);
  for (int j = 0; j < 5; ++j) {
    SCOPED_TRACE(j);
    const std::vector<EmittedVertex>& v = strips[j].vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0].position[0], corners[j][0], 1e-6);
    EXPECT_NEAR(v[0].position[1], corners[j][1], 1e-6);
    EXPECT_EQ(v[1].position[0], 0.0f);
    EXPECT_EQ(v[1].position[1], 0.0f);
    // The modulo closes the fan: the last triangle ends at corner 0.
    EXPECT_NEAR(v[2].position[0], corners[(j + 1) % 5][0], 1e-6);
    EXPECT_NEAR(v[2].position[1], corners[(j + 1) % 5][1], 1e-6);
    const float* a = v[0].position;
    const float* b = v[1].position;
    const float* c = v[2].position;
    // Twice the signed area, positive when the turn is counter-clockwise. For j = 0 it is about
    // 0.688. The corners themselves run clockwise, so the centre has to come between them.
    EXPECT_GT((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0.0f);
  }
}

TEST_F(PentagonFaceTest, CornerTableAndTheClosingSpoke) {
  meshDivisions = dodecahedronBuild.meshDivisions;
  const PentagonCorners corners = pentagonCorners();
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_BITS(corners.x[i], pentagonCornerX[i]);
    EXPECT_FLOAT_BITS(corners.y[i], pentagonCornerY[i]);
  }
  // Entry 5 comes from its own angle and equals entry 0 at ten divisions.
  EXPECT_EQ(bitsOf(corners.x[5]), bitsOf(corners.x[0]));
  EXPECT_EQ(bitsOf(corners.y[5]), bitsOf(corners.y[0]));

  const std::vector<EmittedStrip> strips =
      build(dodecahedronBuild.meshDivisions, floatFromBits(dodecahedronBuild.bulgeFactor));
  // Sector 4 closes on the spoke to corner 5, the same point as corner 0 of
  // sector 0 to the bit.
  ASSERT_EQ(strips.size(), 50u);
  const EmittedVertex& corner0 = strips[45].vertices.front();
  const EmittedVertex& corner5 = strips[49].vertices.back();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(bitsOf(corner0.position[axis]), bitsOf(corner5.position[axis]));
    EXPECT_EQ(bitsOf(corner0.normal[axis]), bitsOf(corner5.normal[axis]));
  }
}

}  // namespace
