// The dodecahedron's pentagonal face: its corner table, rings and sectors.
#include <gtest/gtest.h>

#include <cmath>

#include "app/selection.h"
#include "solids/face_state.h"
#include "gl/gl.h"
#include "solids/pentagon_face.h"
#include "solids/renderers.h"
#include "tests/unit/program_fixture.h"

namespace {

class PentagonFaceTest : public ProgramTest {
 protected:
  // The face as renderDodecahedron compiles it.
  std::vector<EmittedStrip> build(int n, float bulge) {
    select(4);
    meshDivisions = n;
    bulgeFactor = bulge;
    gl().forgetFrame();
    renderDodecahedron();
    return emittedStrips(gl().calls);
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
        const EmittedStrip& strip = strips[(k - 1) * 5 + j];
        EXPECT_EQ(strip.mode, GL_TRIANGLE_STRIP);
        EXPECT_EQ(strip.vertices.size(), static_cast<std::size_t>(2 * k + 1));
        vertices += strip.vertices.size();
      }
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
    EXPECT_NEAR(v[2].position[0], corners[(j + 1) % 5][0], 1e-6);
    EXPECT_NEAR(v[2].position[1], corners[(j + 1) % 5][1], 1e-6);
    const float* a = v[0].position;
    const float* b = v[1].position;
    const float* c = v[2].position;
    EXPECT_GT((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0.0f);
  }
}

TEST_F(PentagonFaceTest, NoDivisionsCompileAnEmptyList) {
  for (int n : {0, -3}) {
    build(n, 0.4f);
    EXPECT_TRUE(callsNamed("glBegin").empty());
    EXPECT_EQ(callsNamed("glCallList").size(), 12u);
    EXPECT_EQ(callsNamed("glMaterialfv").size(), 12u);
    EXPECT_EQ(callsNamed("glPushMatrix").size(), 9u);
    EXPECT_EQ(callsNamed("glPopMatrix").size(), 9u);
    EXPECT_EQ(callsNamed("glRotatef").size(), 13u);
  }
}

// Worked out by tests/tools/face_values.py, outside the program's code.
TEST_F(PentagonFaceTest, CornerTableAndVertexBitPatterns) {
  meshDivisions = 10;
  const PentagonCorners corners = pentagonCorners();
  const std::uint32_t x[6] = {0xBDA5AFCA, 0xA2C02B1A, 0x3DA5AFCA, 0x3D4CCCCD, 0xBD4CCCCD, 0xBDA5AFCA};
  const std::uint32_t y[6] = {0x3CD756E7, 0x3DAE369A, 0x3CD756E7, 0xBD8CF107, 0xBD8CF107, 0x3CD756E7};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_BITS(corners.x[i], x[i]);
    EXPECT_FLOAT_BITS(corners.y[i], y[i]);
  }
  // Entry 5 comes from its own angle and equals entry 0 at ten divisions.
  EXPECT_EQ(bitsOf(corners.x[5]), bitsOf(corners.x[0]));
  EXPECT_EQ(bitsOf(corners.y[5]), bitsOf(corners.y[0]));

  const std::vector<EmittedStrip> strips = build(10, 2.1f);
  const EmittedStrip& ring10sector0 = strips[9 * 5 + 0];
  const EmittedStrip& ring10sector4 = strips[9 * 5 + 4];
  EXPECT_VERTEX_BITS(ring10sector0.vertices[0], 0x36C1243Au, 0xB5FA4424u, 0x36C3940Fu,
                     0x3F63D1B1u, 0xBE940BBBu, 0xBF9CC876u);  // corner 0
  // Sector 4 closes on the spoke to corner 5, the same point to the bit.
  EXPECT_VERTEX_BITS(ring10sector4.vertices.back(), 0x36C1243Au, 0xB5FA4424u, 0x36C3940Fu,
                     0x3F63D1B1u, 0xBE940BBBu, 0xBF9CC876u);
  EXPECT_VERTEX_BITS(strips[6 * 5 + 2].vertices[6], 0x35838A34u, 0xB45D6EE4u, 0xB4B3844Cu,
                     0x3E1AD495u, 0xBD047B42u, 0x3EB60398u);  // sector 2, ring 7, point 3
  EXPECT_VERTEX_BITS(strips[0].vertices[0], 0xB508898Fu, 0x34360A12u, 0x35765DB7u,
                     0xBDA2350Eu, 0x3CD2D13Cu, 0x3F8B8976u);  // sector 0, ring 1, point 0
}

TEST_F(PentagonFaceTest, FaceCentreStaysAtTheFaceDistance) {
  for (float bulge : {-1.3f, 0.4f, 2.1f}) {
    const std::vector<EmittedStrip> strips = build(10, bulge);
    const float* centre = strips[0].vertices[1].position;  // ring 0 in sector 0's first strip
    EXPECT_EQ(centre[0], 0.0f);
    EXPECT_EQ(centre[1], 0.0f);
    EXPECT_FLOAT_BITS(centre[2], 0x3F8E87B4u);  // 1.1135163
  }
}

}  // namespace
