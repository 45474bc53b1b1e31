// The triangular face: its strips, its lattice and its morph.
#include <gtest/gtest.h>

#include <cmath>

#include "gl/gl.h"
#include "solids/triangle_face.h"
#include "tests/unit/program_fixture.h"

namespace {

// Passes n and bulge to compileFace and the face's own measures to emitTriangleFace. For an edge
// of 2 the defaults are apex 2/√3 = 1.1547, distance 1/√6 = 0.4082 and radiusSquared 4/3, the apex
// squared, so another edge needs all of them changed together.
class TriangleFaceTest : public ProgramTest {
 protected:
  // The tetrahedron's face unless said otherwise.
  static std::vector<EmittedStrip> build(int n, float bulge, double edge = 2.0,
                                         float apex = 1.1547005f, float distance = 0.4082483f,
                                         float radiusSquared = 1.3333334f) {
    return compileFace([&] { emitTriangleFace(edge, apex, distance, radiusSquared); }, n, bulge);
  }
};

TEST_F(TriangleFaceTest, RowsHaveTwoIPlusOneVerticesInTriangleStrips) {
  for (int n : {1, 2, 15, 21, 23}) {
    SCOPED_TRACE(n);
    const std::vector<EmittedStrip> strips = build(n, 0.4f);
    // Fatal on a wrong count, since the loop below indexes one strip for each row.
    ASSERT_EQ(strips.size(), static_cast<std::size_t>(n));
    std::size_t vertices = 0;
    std::size_t triangles = 0;
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(strips[i - 1].mode, GL_TRIANGLE_STRIP);
      EXPECT_EQ(strips[i - 1].vertices.size(), static_cast<std::size_t>(2 * i + 1));
      vertices += strips[i - 1].vertices.size();
      triangles += strips[i - 1].vertices.size() - 2;
    }
    // The sum of 2i + 1 over the rows is n(n + 2), and of their 2i - 1 triangles n * n: for n = 2,
    // 3 + 5 = 8 vertices and 1 + 3 = 4 triangles.
    EXPECT_EQ(vertices, static_cast<std::size_t>(n * (n + 2)));
    EXPECT_EQ(triangles, static_cast<std::size_t>(n * n));
  }
  EXPECT_EQ(build(23, 0.0f).size(), 23u);
  std::size_t vertices = 0;
  for (const EmittedStrip& strip : build(23, 0.0f)) vertices += strip.vertices.size();
  EXPECT_EQ(vertices, 575u);
}

// Two divisions of the flat tetrahedron face, in face-plane points: row 1
// is the apex triangle, row 2 runs from the right corner to the left one.
TEST_F(TriangleFaceTest, StripsRunFromTheRightEdgeToTheLeft) {
  const double r3 = std::sqrt(3.0);
  const double apex = 2 / r3;
  const double middle = 1 / (2 * r3);  // halfway down from the apex
  const double bottom = -1 / r3;
  const std::vector<std::vector<std::pair<double, double>>> rows = {
      {{0.5, middle}, {0, apex}, {-0.5, middle}},
      {{1, bottom}, {0.5, middle}, {0, bottom}, {-0.5, middle}, {-1, bottom}}};
  const std::vector<EmittedStrip> strips = build(2, 0.0f);
  ASSERT_EQ(strips.size(), 2u);
  // Even vertices lie on the row's lower edge and odd ones on its upper edge, so row 2's odd
  // vertices repeat row 1's base.
  for (std::size_t row = 0; row < 2; ++row)
    for (std::size_t v = 0; v < rows[row].size(); ++v) {
      SCOPED_TRACE(testing::Message() << "row " << row + 1 << " vertex " << v);
      EXPECT_NEAR(strips[row].vertices[v].position[0], rows[row][v].first, 1e-6);
      EXPECT_NEAR(strips[row].vertices[v].position[1], rows[row][v].second, 1e-6);
      // Without a bulge z is the distance itself, so it must match to the bit, while x and y are
      // given a tolerance.
      EXPECT_FLOAT_BITS(strips[row].vertices[v].position[2], bitsOf(0.4082483f));
    }
}

TEST_F(TriangleFaceTest, FlatFaceHasOutwardNormalsAndCounterClockwiseStrips) {
  for (const EmittedStrip& strip : build(23, 0.0f)) {
    for (const EmittedVertex& vertex : strip.vertices) {
      EXPECT_EQ(vertex.normal[0], 0.0f);
      EXPECT_EQ(vertex.normal[1], 0.0f);
      EXPECT_GT(vertex.normal[2], 0.0f);
    }
    // The first triangle settles the winding of a flat strip, as OpenGL swaps the order of every
    // second one. The cross product is twice the signed area: row 1 of the two-division face gives
    // 0.866, positive for counterclockwise.
    const float* a = strip.vertices[0].position;
    const float* b = strip.vertices[1].position;
    const float* c = strip.vertices[2].position;
    EXPECT_GT((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0.0f);
  }
}

}  // namespace
