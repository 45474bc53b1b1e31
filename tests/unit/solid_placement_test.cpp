// The solids as placed: flat solids with the right corners and faces,
// no cracks at any bulge, the materials, and the matrix each leaves behind.
#include <gtest/gtest.h>

#include <cmath>

#include "app/frame_loop.h"
#include "app/palette.h"
#include "solids/face_state.h"
#include "app/selection.h"
#include "solids/renderers.h"
#include "tests/unit/program_fixture.h"

namespace {

const double r2 = std::sqrt(2.0);
const double r3 = std::sqrt(3.0);
const double r5 = std::sqrt(5.0);
const double r6 = std::sqrt(6.0);
// The golden ratio, about 1.618, from which several of the icosahedron's normals are built.
const double phi = (1 + r5) / 2;

struct RotationCall {
  double angle, x, y, z;
};

// What one solid must look like once placed. The normals need not have unit length, since the
// tests normalise them. cornerDistance runs from the solid's centre to a corner, and
// facesPerCorner is how many faces meet there. matrixLeft is in the order the rotations are
// multiplied on, and pushes counts the glPushMatrix calls, which must equal the glPopMatrix calls.
struct SolidCase {
  const char* name;
  int solid;
  std::vector<Vector3> outwardNormals;  // face by face, in slot order
  int cornerCount;
  double cornerDistance;
  int facesPerCorner;
  std::vector<RotationCall> matrixLeft;  // what remains on the matrix
  int pushes;
};

// The cube's corners are (±1, ±1, ±1), hence 8 corners at a distance of the root of 3. An angle
// with the suffix f is rounded to float before it widens to double. Near 70 degrees that shifts it
// by up to about 4e-6 degrees, or 7e-8 radians, which counts against the 1e-9 the matrix test
// allows, so the suffix must stay.
const std::vector<SolidCase> solidCases = {
    {"tetrahedron", 1,
     {{0, 0, 1}, {0, -2 * r2 / 3, -1.0 / 3}, {r6 / 3, r2 / 3, -1.0 / 3}, {-r6 / 3, r2 / 3, -1.0 / 3}},
     4, r6 / 2, 3,
     {{180, 0, 1, 0}, {-70.528778f, 0.5, -0.8660254f, 0}},
     2},
    {"cube", 2,
     {{0, 0, 1}, {0, -1, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}},
     8, r3, 3,
     {{90, 1, 0, 0}, {90, 1, 0, 0}, {90, 1, 0, 0}, {90, 0, 1, 0}, {180, 0, 1, 0}},
     0},
    {"octahedron", 3,
     {{0, 0, 1}, {0, -2 * r2 / 3, 1.0 / 3}, {r6 / 3, r2 / 3, 1.0 / 3}, {-r6 / 3, r2 / 3, 1.0 / 3},
      {0, 0, -1}, {0, 2 * r2 / 3, -1.0 / 3}, {r6 / 3, -r2 / 3, -1.0 / 3}, {-r6 / 3, -r2 / 3, -1.0 / 3}},
     6, r2, 4,
     {{180, 1, 0, 0}, {180, 0, 1, 0}, {-109.47122f, 0.5, -0.8660254f, 0}},
     5},
    {"dodecahedron", 4,
     {{0, 0, 1}, {0, -0.8944, 0.4472}, {0.8507, -0.2764, 0.4472}, {-0.8507, -0.2764, 0.4472},
      {0.5257, 0.7236, 0.4472}, {-0.5257, 0.7236, 0.4472}, {0, 0, -1}, {0, 0.8944, -0.4472},
      {0.8507, 0.2764, -0.4472}, {-0.8507, 0.2764, -0.4472}, {0.5257, -0.7236, -0.4472},
      {-0.5257, -0.7236, -0.4472}},
     20, 1.40126, 3,
     {{180, 1, 0, 0}, {180, 0, 0, 1}, {63.434948f, 0.809017f, 0.58778524f, 0}},
     9},
    {"icosahedron", 5,
     {{0, 0, 1}, {0, -2.0 / 3, r5 / 3}, {-1 / r3, -r5 / 3, 1.0 / 3}, {1 / r3, -r5 / 3, 1.0 / 3},
      {1 / r3, 1.0 / 3, r5 / 3}, {1 / (phi * r3), (3 + r5) / 6, 1.0 / 3},
      {phi / r3, -(3 - r5) / 6, 1.0 / 3}, {-1 / r3, 1.0 / 3, r5 / 3},
      {-1 / (phi * r3), (3 + r5) / 6, 1.0 / 3}, {-phi / r3, -(3 - r5) / 6, 1.0 / 3},
      {0, 0, -1}, {0, 2.0 / 3, -r5 / 3}, {-1 / r3, r5 / 3, -1.0 / 3}, {1 / r3, r5 / 3, -1.0 / 3},
      {1 / r3, -1.0 / 3, -r5 / 3}, {1 / (phi * r3), -(3 + r5) / 6, -1.0 / 3},
      {phi / r3, (3 - r5) / 6, -1.0 / 3}, {-1 / r3, -1.0 / 3, -r5 / 3},
      {-1 / (phi * r3), -(3 + r5) / 6, -1.0 / 3}, {-phi / r3, (3 - r5) / 6, -1.0 / 3}},
     12, 1.5 * std::sqrt(10 + 2 * r5) / 4, 5,
     {{180, 1, 0, 0}, {180, 0, 1, 0}, {-138.18968f, 0.5, -0.8660254f, 0}, {180, 0, 0, 1},
      {-41.810314f, 1, 0, 0}},
     11},
};

void PrintTo(const SolidCase& solid, std::ostream* out) { *out << solid.name; }

class SolidPlacementTest : public ProgramTest, public testing::WithParamInterface<SolidCase> {
 protected:
  // Draws the solid once from an identity modelview matrix.
  void draw(float bulge, int divisions = 0) {
    // select comes first because it installs the solid's own mesh divisions, which would overwrite
    // an override set earlier. Zero divisions here means keep the solid's own number, so a test
    // that wants a mesh of zero has to set it itself.
    select(GetParam().solid);
    if (divisions != 0) meshDivisions = divisions;
    bulgeFactor = bulge;
    gl().forgetFrame();
    solidRenderer();
  }

  // The vertices each placed copy of the face drew, replay by replay.
  std::vector<std::vector<Vector3>> placedFaces() const {
    // Sized by the number of replays, not by what was drawn, so a copy that drew no vertices still
    // has its place and the index stays the face's slot.
    std::vector<std::vector<Vector3>> faces(recording().replayCount);
    for (const DrawnPrimitive& primitive : recording().primitives)
      for (const DrawnVertex& vertex : primitive.vertices)
        faces[primitive.replay].push_back(vertex.position);
    return faces;
  }
};

// The distance below which two points count as one. It leaves room for float rounding along
// different chains of rotations.
constexpr double coincide = 2e-5;

// Keeps the first of the points that coincide and drops the later ones. It compares each point
// with those kept so far, which is fast enough for the few corners it is given.
std::vector<Vector3> distinctPoints(const std::vector<Vector3>& points) {
  std::vector<Vector3> distinct;
  for (const Vector3& p : points) {
    bool known = false;
    for (const Vector3& q : distinct) known = known || distance(p, q) < coincide;
    if (!known) distinct.push_back(p);
  }
  return distinct;
}

TEST_P(SolidPlacementTest, FlatSolidHasItsCornersAndOutwardFaces) {
  const SolidCase& solid = GetParam();
  draw(0.0f);
  const std::vector<std::vector<Vector3>> faces = placedFaces();
  // Fatal, because the loop below uses the face number as an index into outwardNormals.
  ASSERT_EQ(faces.size(), solid.outwardNormals.size());

  std::vector<Vector3> corners;
  for (std::size_t face = 0; face < faces.size(); ++face) {
    SCOPED_TRACE(face);
    for (const Vector3& p : faces[face]) {
      // No vertex of a flat solid may lie farther out than its corners. Those within 1e-5 of that
      // distance are taken as corners; points along an edge or inside a face lie nearer the
      // centre.
      EXPECT_LE(length(p), solid.cornerDistance + 1e-5);
      if (length(p) > solid.cornerDistance - 1e-5) corners.push_back(p);
    }
    // The first triangle of a strip is wound counter-clockwise from outside.
    const std::vector<Vector3>& v = faces[face];
    // The cross product of two edges from the first vertex points to the side from which the
    // triangle looks counter-clockwise. A dot product above 1 - 1e-4 allows about 0.8 degrees,
    // enough for the dodecahedron's normals, which are given to four decimals.
    const Vector3 wound = normalised(cross(v[1] - v[0], v[2] - v[0]));
    const Vector3 outward = normalised(solid.outwardNormals[face]);
    EXPECT_GT(dot(wound, outward), 1 - 1e-4) << wound.x << " " << wound.y << " " << wound.z;
  }
  // One corner is collected once for each face that touches it, and again where strips repeat it,
  // so the copies are merged before they are counted.
  const std::vector<Vector3> distinct = distinctPoints(corners);
  EXPECT_EQ(static_cast<int>(distinct.size()), solid.cornerCount);
  for (const Vector3& corner : distinct) {
    int sharing = 0;
    for (const std::vector<Vector3>& face : faces) {
      bool has = false;
      for (const Vector3& p : face) has = has || distance(p, corner) < coincide;
      // Adds 0 or 1, so a face whose strips repeat the corner still counts once. At a cube's
      // corner the sum comes to 3.
      sharing += has;
    }
    EXPECT_EQ(sharing, solid.facesPerCorner);
  }
}

TEST_P(SolidPlacementTest, NormalsPointOutOfTheFlatFaces) {
  draw(0.0f);
  for (const DrawnPrimitive& primitive : recording().primitives) {
    // The replay number is the face's slot, since each face is drawn by one replay of the list.
    const Vector3 outward = normalised(GetParam().outwardNormals[primitive.replay]);
    for (const DrawnVertex& vertex : primitive.vertices)
      ASSERT_GT(dot(normalised(vertex.normal), outward), 1 - 1e-4) << "face " << primitive.replay;
  }
}

// Points that two placed faces share when flat are still shared, within
// float rounding, when the solid bulges or turns spiky.
TEST_P(SolidPlacementTest, MorphedFacesMeetWithoutCracks) {
  draw(0.0f);
  const std::vector<std::vector<Vector3>> flat = placedFaces();
  struct SharedPoint {
    std::size_t face, index, otherFace, otherIndex;
  };
  // Shared points are remembered by face and index, not by position. This relies on a face
  // emitting its vertices in the same order at each bulge, so the same indices find the same
  // points after the morph.
  std::vector<SharedPoint> shared;
  for (std::size_t f = 0; f < flat.size(); ++f)
    for (std::size_t g = f + 1; g < flat.size(); ++g)
      for (std::size_t i = 0; i < flat[f].size(); ++i)
        for (std::size_t j = 0; j < flat[g].size(); ++j)
          if (distance(flat[f][i], flat[g][j]) < coincide) shared.push_back({f, i, g, j});
  // Without any shared points the crack count below would be 0 and the test would pass without
  // checking a thing.
  ASSERT_FALSE(shared.empty());

  for (float bulge : {-1.3f, 0.4f, 2.1f}) {
    SCOPED_TRACE(bulge);
    draw(bulge);
    const std::vector<std::vector<Vector3>> morphed = placedFaces();
    int cracks = 0;
    for (const SharedPoint& s : shared)
      cracks += distance(morphed[s.face][s.index], morphed[s.otherFace][s.otherIndex]) > coincide;
    EXPECT_EQ(cracks, 0) << "of " << shared.size() << " shared points";
  }
}

TEST_P(SolidPlacementTest, EachFaceGetsItsSlotsColourBeforeItIsDrawn) {
  draw(0.4f);
  std::vector<const void*> materials;
  const std::vector<std::string> texts = recordedTexts();
  for (std::size_t i = 0; i < gl().calls.size(); ++i) {
    const RecordedCall& call = gl().calls[i];
    if (std::string_view(call.name) != "glCallList") continue;
    // Keeps i - 1 from wrapping round to a huge index when the first call is a glCallList.
    ASSERT_GT(i, 0u);
    const RecordedCall& before = gl().calls[i - 1];
    ASSERT_EQ(std::string_view(before.name), "glMaterialfv");
    EXPECT_EQ(before.arguments[0], 0x0408);
    EXPECT_EQ(before.arguments[1], 0x1201);
    materials.push_back(before.pointer);
  }
  ASSERT_EQ(materials.size(), GetParam().outwardNormals.size());
  // Compares addresses: the renderer has to pass the slot's own pointer, so two slots with equal
  // colour values are still told apart.
  for (std::size_t slot = 0; slot < materials.size(); ++slot)
    EXPECT_EQ(materials[slot], faceColours[slot]) << "slot " << slot;
}

TEST_P(SolidPlacementTest, ListIsMadeUsedAndFreedWithinTheCall) {
  draw(0.4f);
  const std::vector<std::string> texts = recordedTexts();
  EXPECT_EQ(texts[0], "glGenLists(1)");
  EXPECT_EQ(texts[1], "glNewList(0x1, 0x1300)");
  EXPECT_EQ(texts.back(), "glDeleteLists(0x1, 1)");
  // The name was made and deleted within the one call, so repeated drawing doesn't pile up lists.
  EXPECT_TRUE(gl().lists.empty());
}

TEST_P(SolidPlacementTest, NoDivisionsStillPlaceEveryFace) {
  // Set by hand, since draw would take 0 to mean the solid's own divisions. The list then holds no
  // vertices, yet it is still replayed for each face, with its material and its matrix calls, so
  // the matrix is left as it would be with a mesh.
  for (int divisions : {0, -2}) {
    select(GetParam().solid);
    meshDivisions = divisions;
    gl().forgetFrame();
    solidRenderer();
    const std::size_t faces = GetParam().outwardNormals.size();
    EXPECT_TRUE(callsNamed("glBegin").empty());
    EXPECT_TRUE(gl().primitives.empty());
    EXPECT_EQ(callsNamed("glCallList").size(), faces);
    EXPECT_EQ(callsNamed("glMaterialfv").size(), faces);
    EXPECT_EQ(callsNamed("glPushMatrix").size(), static_cast<std::size_t>(GetParam().pushes));
    EXPECT_EQ(callsNamed("glPopMatrix").size(), static_cast<std::size_t>(GetParam().pushes));
  }
}

// Rotations as unit quaternions (w, x, y, z), apart from the matrices the
// recording library multiplies, so that the two can be checked one against
// the other.
struct Quaternion {
  double w, x, y, z;
};

// The product a * b turns by b first and by a second, the same order in which a matrix product
// acts on a point.
Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quaternion turn(const RotationCall& r) {
  const Vector3 axis = normalised({r.x, r.y, r.z});
  // A quaternion holds half the angle, so degrees are multiplied by pi / 360. A turn of 180 gives
  // half = pi / 2, and so w is 0 up to rounding and x, y, z are the axis itself.
  const double half = r.angle * std::acos(-1.0) / 360.0;
  const double s = std::sin(half);
  return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Vector3 rotated(const Quaternion& q, const Vector3& v) {
  // The last factor is q with its vector part negated, which is the inverse because turn returns
  // unit quaternions.
  const Quaternion image = q * Quaternion{0, v.x, v.y, v.z} * Quaternion{q.w, -q.x, -q.y, -q.z};
  return {image.x, image.y, image.z};
}

TEST_P(SolidPlacementTest, LeavesItsRotationsOnTheMatrixAndTheStackDepth) {
  draw(0.4f);
  // One matrix on the stack means that each push has been popped, so what the solid leaves is on
  // the base matrix.
  EXPECT_EQ(gl().modelviewStack.size(), 1u);
  EXPECT_EQ(gl().stackErrors, 0);
  Quaternion left = {1, 0, 0, 0};
  // Each rotation is multiplied on the right, as glRotate does with the current matrix, so the
  // last one listed acts on a point first. The cube's first three entries, for instance, add up to
  // 270 degrees about x.
  for (const RotationCall& r : GetParam().matrixLeft) left = left * turn(r);
  // Where the three axes go decides a rotation completely, so no other points are needed.
  for (const Vector3& axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
    const Vector3 expected = rotated(left, axis);
    const Vector3 seen = gl().modelview().transformPoint(axis);
    EXPECT_LT(distance(seen, expected), 1e-9)
        << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") went to (" << seen.x << ", "
        << seen.y << ", " << seen.z << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Solids, SolidPlacementTest, testing::ValuesIn(solidCases),
                         [](const testing::TestParamInfo<SolidCase>& test) {
                           return std::string(test.param.name);
                         });

// The lattice points that lie at the face centre keep their distance from
// the solid's centre at every bulge.
TEST_F(ProgramTest, FaceCentresStayAtTheFaceDistance) {
  // The octahedron's centre is read from strips[13].vertices[14], as rows count from 1 and indices
  // from 0. Its distance is the corner distance over the root of 3: 1.4142136 / 1.7320508 =
  // 0.8164966. Both places hold only for the mesh divisions in the solid table.
  const struct {
    int solid, centreRow, centreIndex;
    double faceDistance;
  } cases[] = {{3, 14, 14, 0.8164966}, {5, 10, 10, 1.133642}};
  for (const auto& c : cases) {
    for (float bulge : {-1.3f, 0.4f, 2.1f}) {
      select(c.solid);
      bulgeFactor = bulge;
      gl().forgetFrame();
      solidRenderer();
      // These are the vertices as compiled, before a copy is placed. Rotations about the centre do
      // not change a length, so the one face stands for all of them.
      const std::vector<EmittedStrip> strips = emittedStrips(gl().calls);
      const float* centre = strips[c.centreRow - 1].vertices[c.centreIndex].position;
      EXPECT_NEAR(std::sqrt(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]),
                  c.faceDistance, 1e-6);
    }
  }
}

}  // namespace
