// The core's matrices against the formulas OpenGL 1.1 defines for them
// (section 2.10.2), worked out here in double: each float entry within a
// few units in its last place of the exact one.
#include <cmath>
#include <cstring>

#include "tests/fixed_function/core_fixture.h"

namespace {

using Exact = double[4][4];  // [row][column]

void expectNear(const Matrix4& m, const Exact& exact, const char* what) {
  SCOPED_TRACE(what);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_NEAR(m.at(row, column), exact[row][column], 4e-7 * (1.0 + std::abs(exact[row][column])))
          << "row " << row << ", column " << column;
}

void rotation(double angle, double x, double y, double z, Exact& r) {
  const double length = std::sqrt(x * x + y * y + z * z);
  x /= length;
  y /= length;
  z /= length;
  const double c = std::cos(angle * M_PI / 180);
  const double s = std::sin(angle * M_PI / 180);
  const Exact exact = {{x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s, 0},
                       {y * x * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s, 0},
                       {x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c, 0},
                       {0, 0, 0, 1}};
  std::copy(&exact[0][0], &exact[0][0] + 16, &r[0][0]);
}

void product(const Exact& a, const Exact& b, Exact& into) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      into[row][column] = 0;
      for (int k = 0; k < 4; ++k) into[row][column] += a[row][k] * b[k][column];
    }
}

TEST_F(CoreTest, RotationIsOpenGlsMatrixAboutTheNormalisedAxis) {
  struct Rotation {
    float angle, x, y, z;
  };
  const Rotation rotations[] = {{90, 1, 0, 0},          {-109.47122f, 1, 0, 0}, {-70.528778f, 0.5f, 0.8660254f, 0},
                                {63.434948f, 0.809017f, 0.58778524f, 0}, {33, 3, -4, 12},
                                {1000, 0, 0, 7},        {-0.001f, 1, 1, 1}};
  for (const Rotation& r : rotations) {
    core::glLoadIdentity(core);
    core::glRotatef(core, r.angle, r.x, r.y, r.z);
    Exact exact;
    rotation(r.angle, r.x, r.y, r.z, exact);
    expectNear(core.modelview.back(), exact, "rotation");
  }
}

TEST_F(CoreTest, TranslationScaleAndFrustumAreOpenGlsMatrices) {
  core::glTranslatef(core, 1.5f, -2.0f, -10.0f);
  const Exact translation = {{1, 0, 0, 1.5}, {0, 1, 0, -2}, {0, 0, 1, -10}, {0, 0, 0, 1}};
  expectNear(core.modelview.back(), translation, "translation");

  core::glLoadIdentity(core);
  core::glScalef(core, 0.225f, 0.3f, -4.0f);
  const Exact scaling = {{0.225f, 0, 0, 0}, {0, 0.3f, 0, 0}, {0, 0, -4, 0}, {0, 0, 0, 1}};
  expectNear(core.modelview.back(), scaling, "scale");

  core::glMatrixMode(core, GL_PROJECTION);
  core::glFrustum(core, -1.0, 2.0, -0.5, 1.5, 5.0, 15.0);
  // 2n/(r-l), (r+l)/(r-l); 2n/(t-b), (t+b)/(t-b); -(f+n)/(f-n), -2fn/(f-n).
  const Exact frustum = {{10.0 / 3, 0, 1.0 / 3, 0}, {0, 5, 0.5, 0}, {0, 0, -2, -15}, {0, 0, -1, 0}};
  expectNear(core.projection.back(), frustum, "frustum");
  // The frustum's entries are rounded from double once each.
  EXPECT_EQ(core.projection.back().at(0, 0), static_cast<float>(10.0 / 3));
  EXPECT_EQ(core.projection.back().at(0, 2), static_cast<float>(1.0 / 3));
  EXPECT_EQ(core.modelview.back().at(0, 0), 0.225f) << "the modelview is another matrix";
}

// Each call multiplies the current matrix on the right, so the last call
// acts first on a vertex: the program's translate, scale, translate and
// three rotations come out as their product in that order.
TEST_F(CoreTest, CallsMultiplyTheCurrentMatrixOnTheRight) {
  core::glTranslatef(core, 0, 0, -10);
  core::glScalef(core, 0.225f, 0.3f, 0.3f);
  core::glTranslatef(core, 1.25f, 2.5f, 0);
  core::glRotatef(core, 100, 1, 0, 0);
  core::glRotatef(core, 95, 0, 1, 0);
  core::glRotatef(core, 90, 0, 0, 1);
  Exact m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -10}, {0, 0, 0, 1}};
  const Exact steps[] = {{{0.225f, 0, 0, 0}, {0, 0.3f, 0, 0}, {0, 0, 0.3f, 0}, {0, 0, 0, 1}},
                         {{1, 0, 0, 1.25}, {0, 1, 0, 2.5}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  for (const Exact& step : steps) {
    Exact next;
    product(m, step, next);
    std::copy(&next[0][0], &next[0][0] + 16, &m[0][0]);
  }
  for (const auto& [angle, axis] : {std::pair{100.0, 0}, std::pair{95.0, 1}, std::pair{90.0, 2}}) {
    Exact r;
    rotation(angle, axis == 0, axis == 1, axis == 2, r);
    Exact next;
    product(m, r, next);
    std::copy(&next[0][0], &next[0][0] + 16, &m[0][0]);
  }
  expectNear(core.modelview.back(), m, "the frame's modelview");
}

TEST_F(CoreTest, PushAndPopGiveBackTheMatrixToTheBit) {
  core::glRotatef(core, 33, 1, 2, 3);
  const Matrix4 before = core.modelview.back();
  core::glPushMatrix(core);
  core::glTranslatef(core, 4, 5, 6);
  core::glRotatef(core, 12, 0, 1, 0);
  core::glPopMatrix(core);
  EXPECT_EQ(std::memcmp(before.m, core.modelview.back().m, sizeof before.m), 0);
  EXPECT_EQ(core.modelview.size(), 1u);
  EXPECT_EQ(coreError(core), GL_NO_ERROR);

  // Each stack has its own depth; the projection's is untouched.
  core::glMatrixMode(core, GL_PROJECTION);
  core::glPushMatrix(core);
  EXPECT_EQ(core.projection.size(), 2u);
  EXPECT_EQ(core.modelview.size(), 1u);
}

// The normals go by the inverse transpose, so that they stay square to the
// faces under a scale that is not the same on every axis.
TEST_F(CoreTest, NormalsStaySquareToTheirFacesUnderAnUnevenScale) {
  core::glScalef(core, 0.225f, 0.3f, 0.3f);
  core::glRotatef(core, 40, 1, 1, 0);
  const Matrix4& m = core.modelview.back();
  const Matrix3 normals = normalMatrix(m);
  // The face through (1, 0, 0) and (0, 1, 0), normal (1, 1, 0) before.
  const double edge[3] = {m.at(0, 0) - m.at(0, 1), m.at(1, 0) - m.at(1, 1), m.at(2, 0) - m.at(2, 1)};
  double normal[3];
  for (int row = 0; row < 3; ++row) normal[row] = normals.m[0 * 3 + row] + normals.m[1 * 3 + row];
  EXPECT_NEAR(edge[0] * normal[0] + edge[1] * normal[1] + edge[2] * normal[2], 0.0, 1e-6);
}

}  // namespace
