// The triangular face: its strips, its lattice and its morph.
#include <gtest/gtest.h>

#include <cmath>

#include "app/selection.h"
#include "solids/face_state.h"
#include "gl/gl.h"
#include "solids/triangle_face.h"
#include "tests/unit/program_fixture.h"

namespace {

class TriangleFaceTest : public ProgramTest {
 protected:
  std::vector<EmittedStrip> build(int n, float bulge, double edge = 2.0, float apex = 1.1547005f,
                                  float distance = 0.4082483f, float radiusSquared = 1.3333334f) {
    meshDivisions = n;
    bulgeFactor = bulge;
    gl().forgetFrame();
    glNewList(1, GL_COMPILE);
    emitTriangleFace(edge, apex, distance, radiusSquared);
    glEndList();
    return emittedStrips(gl().calls);
  }
};

TEST_F(TriangleFaceTest, RowsHaveTwoIPlusOneVerticesInTriangleStrips) {
  for (int n : {1, 2, 15, 21, 23}) {
    SCOPED_TRACE(n);
    const std::vector<EmittedStrip> strips = build(n, 0.4f);
    ASSERT_EQ(strips.size(), static_cast<std::size_t>(n));
    std::size_t vertices = 0;
    std::size_t triangles = 0;
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(strips[i - 1].mode, GL_TRIANGLE_STRIP);
      EXPECT_EQ(strips[i - 1].vertices.size(), static_cast<std::size_t>(2 * i + 1));
      vertices += strips[i - 1].vertices.size();
      triangles += strips[i - 1].vertices.size() - 2;
    }
    EXPECT_EQ(vertices, static_cast<std::size_t>(n * (n + 2)));
    EXPECT_EQ(triangles, static_cast<std::size_t>(n * n));
  }
  EXPECT_EQ(build(23, 0.0f).size(), 23u);
  std::size_t vertices = 0;
  for (const EmittedStrip& strip : build(23, 0.0f)) vertices += strip.vertices.size();
  EXPECT_EQ(vertices, 575u);
}

TEST_F(TriangleFaceTest, NoDivisionsEmitNothing) {
  for (int n : {0, -1, -23}) {
    build(n, 0.4f);
    EXPECT_EQ(recordedTexts(), (std::vector<std::string>{"glNewList(0x1, 0x1300)", "glEndList()"}));
  }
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
  for (std::size_t row = 0; row < 2; ++row)
    for (std::size_t v = 0; v < rows[row].size(); ++v) {
      SCOPED_TRACE(testing::Message() << "row " << row + 1 << " vertex " << v);
      EXPECT_NEAR(strips[row].vertices[v].position[0], rows[row][v].first, 1e-6);
      EXPECT_NEAR(strips[row].vertices[v].position[1], rows[row][v].second, 1e-6);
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
    const float* a = strip.vertices[0].position;
    const float* b = strip.vertices[1].position;
    const float* c = strip.vertices[2].position;
    EXPECT_GT((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0.0f);
  }
}

TEST_F(TriangleFaceTest, CornersScaleByOneMinusTheBulge) {
  for (float bulge : {-1.3f, 0.4f, 2.1f}) {
    SCOPED_TRACE(bulge);
    const std::vector<EmittedStrip> strips = build(23, bulge);
    const float* apex = strips[0].vertices[1].position;        // lattice (0, 0)
    const float* right = strips[22].vertices[0].position;      // lattice (23, 0)
    const float* left = strips[22].vertices.back().position;   // lattice (0, 23)
    const double scale = 1.0 - bulge;
    EXPECT_EQ(apex[0], 0.0f);
    EXPECT_NEAR(apex[1], scale * 1.1547005, 2e-6);
    EXPECT_NEAR(right[0], scale * 1.0, 2e-6);
    EXPECT_NEAR(left[0], scale * -1.0, 2e-6);
    for (const float* corner : {apex, right, left}) EXPECT_NEAR(corner[2], scale * 0.4082483, 2e-6);
  }
}

// Worked out by tests/tools/face_values.py, outside the program's code.
TEST_F(TriangleFaceTest, VertexAndNormalBitPatterns) {
  const float apex = 1.1547005f;
  std::vector<EmittedStrip> strips = build(23, floatFromBits(0x3F2AAAAB), 2.0, apex,
                                           0.4082483f, apex * apex);
  EXPECT_VERTEX_BITS(strips[0].vertices[0], 0x3200639Cu, 0x344526A2u, 0xB4A82A72u,
                     0x3C945984u, 0x3EE62F03u, 0x3E2E1EBDu);  // lattice (1, 0)
  EXPECT_VERTEX_BITS(strips[0].vertices[1], 0x2EA08400u, 0x3428CCBDu, 0xB4B34640u,
                     0x00000000u, 0x3EC511A2u, 0x3E0B5947u);  // (0, 0), the apex
  EXPECT_VERTEX_BITS(strips[22].vertices[0], 0x341273AFu, 0xB3A80BD4u, 0xB4B33364u,
                     0x3EAAAAAAu, 0xBE4511A2u, 0x3E0B5947u);  // (23, 0)
  // Row 16 holds lattice line 16, point (7, 9), at column 9.
  EXPECT_VERTEX_BITS(strips[15].vertices[18], 0xB316CB96u, 0xB2AD791Du, 0x35838CBFu,
                     0xBDB1306Fu, 0xBD4C99C1u, 0x3ECFF82Eu);

  strips = build(15, -1.3f, 1.5, 0.8660254f, 1.133642f, 0.75f);
  // Row 10, column 5: lattice (5, 5), the face centre, which never moves.
  EXPECT_VERTEX_BITS(strips[9].vertices[10], 0xB10B43A6u, 0xB10B43A6u, 0x358637DDu,
                     0x00000000u, 0x00000000u, 0x3F911B2Eu);
  EXPECT_VERTEX_BITS(strips[14].vertices[0], 0xB6E37C0Cu, 0x36835116u, 0x373D1F2Eu,
                     0x3FDCCCCCu, 0xBF7EF536u, 0x4026DF41u);  // (15, 0)
  EXPECT_VERTEX_BITS(strips[13].vertices[22], 0x361C6010u, 0x360761AEu, 0x367454A0u,
                     0xBF18191Fu, 0xBF03B889u, 0x3FD787F2u);  // (3, 11)
}

}  // namespace
