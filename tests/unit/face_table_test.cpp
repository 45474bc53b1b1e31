// What every face of the solids does alike, one table over the faces as
// their renderers build them: no divisions compile an empty list, the
// face's centre stays where it is and every corner moves to (1 - bulge)
// times its place on the flat face, and the vertices to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "solids/renderers.h"
#include "tests/unit/program_fixture.h"

namespace {

struct MeshPoint {
  int strip;
  int place;  // within the strip
};

struct FaceCase {
  const char* name;  // the solid's and its face's
  void (*render)();
  FaceBuild build;
  std::span<const ExpectedVertex> vertices;
  // The face's centre at the build's divisions, where it is a point of the
  // mesh, and its distance from the solid's centre, as the face values'
  // generator has it; and the face's corners.
  std::optional<MeshPoint> centre;
  std::uint32_t faceDistance;
  std::vector<MeshPoint> corners;
};

// Triangles: lattice (a, b) is strip a + b - 1 at place 2b, and the apex,
// lattice (0, 0), the middle of strip 0. Squares: row r is strip r, column
// c its places 2c + 1 (the lower line) and 2c (the upper). Pentagons: ring
// 10 of sector j is strip 45 + j, from corner j; the centre is the middle
// of strip 0.
const FaceCase faces[] = {
    {"tetrahedronTriangle", renderTetrahedron, tetrahedronBuild, tetrahedronVertices, std::nullopt, 0,
     {{0, 1}, {22, 0}, {22, 46}}},
    {"icosahedronTriangle", renderIcosahedron, icosahedronBuild, icosahedronVertices, MeshPoint{9, 10},
     icosahedronVertices[0].position[2], {{0, 1}, {14, 0}, {14, 30}}},
    {"cubeSquare", renderCube, cubeBuild, cubeVertices, MeshPoint{10, 21}, cubeVertices[0].position[2],
     {{0, 1}, {0, 41}, {19, 0}, {19, 40}}},
    {"dodecahedronPentagon", renderDodecahedron, dodecahedronBuild, dodecahedronVertices, MeshPoint{0, 1},
     dodecahedronFaceDistance, {{45, 0}, {46, 0}, {47, 0}, {48, 0}, {49, 0}}},
};

class FaceTableTest : public ProgramTest, public testing::WithParamInterface<FaceCase> {
 protected:
  static const float* at(const std::vector<EmittedStrip>& strips, MeshPoint point) {
    EXPECT_LT(static_cast<std::size_t>(point.strip), strips.size());
    EXPECT_LT(static_cast<std::size_t>(point.place), strips[static_cast<std::size_t>(point.strip)].vertices.size());
    return strips[static_cast<std::size_t>(point.strip)].vertices[static_cast<std::size_t>(point.place)].position;
  }
};

// The list is made and placed as ever, with nothing in it.
TEST_P(FaceTableTest, NoDivisionsCompileAnEmptyList) {
  for (int n : {0, -1, -23}) {
    SCOPED_TRACE(n);
    rendererFace(GetParam().render, n, 0.4f);
    const std::vector<std::string> calls = recordedTexts();
    const auto opened = std::find(calls.begin(), calls.end(), "glNewList(0x1, 0x1300)");
    ASSERT_NE(opened, calls.end());
    ASSERT_NE(opened + 1, calls.end());
    EXPECT_EQ(opened[1], "glEndList()");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glNewList(0x1, 0x1300)"), 1);
  }
}

TEST_P(FaceTableTest, TheCentreStaysAndTheCornersMoveByOneMinusTheBulge) {
  const FaceCase& face = GetParam();
  const int n = face.build.meshDivisions;
  const std::vector<EmittedStrip> flat = rendererFace(face.render, n, 0.0f);
  for (float bulge : {-1.3f, 0.4f, 2.1f}) {
    SCOPED_TRACE(bulge);
    const std::vector<EmittedStrip> strips = rendererFace(face.render, n, bulge);
    if (face.centre) {
      const float* centre = at(strips, *face.centre);
      EXPECT_EQ(centre[0], 0.0f);
      EXPECT_EQ(centre[1], 0.0f);
      EXPECT_FLOAT_BITS(centre[2], face.faceDistance);
    }
    for (const MeshPoint& corner : face.corners) {
      SCOPED_TRACE(testing::Message() << "corner at strip " << corner.strip << ", place " << corner.place);
      for (int axis = 0; axis < 3; ++axis) {
        const double expected = (1.0 - bulge) * at(flat, corner)[axis];
        EXPECT_NEAR(at(strips, corner)[axis], expected, 2e-6 * std::max(1.0, std::abs(expected)));
      }
    }
  }
}

TEST_P(FaceTableTest, VertexAndNormalBitPatterns) {
  const FaceCase& face = GetParam();
  expectVertexBits(rendererFace(face.render, face.build.meshDivisions, floatFromBits(face.build.bulgeFactor)),
                   face.vertices.data(), face.vertices.size());
}

std::string testName(const testing::TestParamInfo<FaceCase>& face) { return face.param.name; }

INSTANTIATE_TEST_SUITE_P(Faces, FaceTableTest, testing::ValuesIn(faces), testName);

}  // namespace
