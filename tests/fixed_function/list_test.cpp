// Display lists: a list keeps its vertices in one buffer, handed to the GL
// beneath once, and draws them under the matrices and material of the
// moment each time it is called.
#include <cstring>

#include "tests/fixed_function/core_fixture.h"

namespace {

struct Point {
  float x, y, z;
};

void strip(FixedFunctionCore& core, GLenum mode, std::initializer_list<Point> points) {
  core::glBegin(core, mode);
  for (const Point& p : points) {
    core::glNormal3f(core, 0, 0, 1);
    core::glVertex3f(core, p.x, p.y, p.z);
  }
  core::glEnd(core);
}

std::vector<Point> positions(const std::vector<CoreVertex>& vertices) {
  std::vector<Point> points;
  for (const CoreVertex& v : vertices) points.push_back({v.position[0], v.position[1], v.position[2]});
  return points;
}

bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

// Twice the signed area, seen from +z: positive for counter-clockwise.
float winding(const Point& a, const Point& b, const Point& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST_F(CoreTest, AListIsUploadedOnceAndDrawnUnderEachCallsMatrix) {
  const GLuint list = core::glGenLists(core, 1);
  core::glNewList(core, list, GL_COMPILE);
  strip(core, GL_TRIANGLE_STRIP, {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}});
  strip(core, GL_TRIANGLE_STRIP, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
  core::glEndList(core);
  EXPECT_TRUE(drawingRecord().draws.empty()) << "compiling draws nothing";
  ASSERT_EQ(drawingRecord().meshes.size(), 1u);
  EXPECT_EQ(drawingRecord().meshes[0]->vertices.size(), 7u);

  for (float angle : {0.0f, 90.0f, 180.0f}) {
    core::glPushMatrix(core);
    core::glRotatef(core, angle, 0, 0, 1);
    core::glCallList(core, list);
    core::glPopMatrix(core);
  }
  ASSERT_EQ(drawingRecord().draws.size(), 3u) << "both strips in one draw a call";
  EXPECT_EQ(drawingRecord().meshes.size(), 1u) << "nothing uploaded again";
  for (int call = 0; call < 3; ++call) {
    const RecordedDraw& draw = drawingRecord().draws[static_cast<std::size_t>(call)];
    EXPECT_EQ(draw.mesh, drawingRecord().meshes[0]);
    Matrix4 rotated = identityMatrix() * rotationMatrix(90.0f * static_cast<float>(call), 0, 0, 1);
    EXPECT_EQ(std::memcmp(draw.state.modelview.m, rotated.m, sizeof rotated.m), 0) << "call " << call;
  }
  // Three triangles, each wound as the strip is, the strip's last vertex last.
  EXPECT_EQ(positions(drawingRecord().draws[0].vertices),
            (std::vector<Point>{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0},
                                {5, 0, 0}, {6, 0, 0}, {5, 1, 0}}));
}

// Flat shading takes each triangle's provoking vertex, which OpenGL 1.1 sets
// per mode and the triangles put last: for a quad strip, the quad's last.
TEST_F(CoreTest, TrianglesOfEachModeKeepTheWindingAndEndOnTheProvokingVertex) {
  struct Mode {
    GLenum mode;
    std::vector<std::uint32_t> provoking;  // the vertex of each triangle GL takes the flat colour from
  };
  // A convex hexagon, counter-clockwise, and a zigzag of two rows.
  const Point hexagon[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1.5f, 2, 0}, {0.5f, 2, 0}, {-0.5f, 1, 0}};
  const Point zigzag[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}};
  const Mode modes[] = {{GL_TRIANGLE_STRIP, {2, 3, 4, 5}}, {GL_TRIANGLE_FAN, {2, 3, 4, 5}},
                        {GL_TRIANGLES, {2, 5}},            {GL_QUADS, {3, 3}},
                        {GL_QUAD_STRIP, {3, 3, 5, 5}},     {GL_POLYGON, {0, 0, 0, 0}}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.mode);
    resetDrawingRecord();
    const Point* points = m.mode == GL_QUAD_STRIP || m.mode == GL_TRIANGLE_STRIP ? zigzag : hexagon;
    core::glBegin(core, m.mode);
    for (int i = 0; i < 6; ++i) {
      core::glColor3f(core, static_cast<float>(i), 0, 0);  // the colour names the vertex
      core::glVertex3f(core, points[i].x, points[i].y, points[i].z);
    }
    core::glEnd(core);
    ASSERT_EQ(drawingRecord().draws.size(), 1u);
    const std::vector<CoreVertex>& drawn = drawingRecord().draws[0].vertices;
    ASSERT_EQ(drawn.size(), 3 * m.provoking.size());
    for (std::size_t t = 0; t < m.provoking.size(); ++t) {
      const std::vector<Point> p = positions({drawn.begin() + 3 * t, drawn.begin() + 3 * t + 3});
      EXPECT_GT(winding(p[0], p[1], p[2]), 0.0f) << "triangle " << t;
      EXPECT_EQ(drawn[3 * t + 2].colour[0], static_cast<float>(m.provoking[t])) << "triangle " << t;
    }
  }
}

// A material set between a list's primitives splits the list's draws; the
// list's vertices that come before any normal it sets take the normal that
// is current when it is called, and the list's last normal becomes current.
TEST_F(CoreTest, AListKeepsItsStateChangesInOrderAndInheritsWhatItDoesNotSet) {
  const float red[4] = {1, 0, 0, 1};
  const float blue[4] = {0, 0, 1, 1};
  const GLuint list = core::glGenLists(core, 1);
  core::glNewList(core, list, GL_COMPILE);
  core::glBegin(core, GL_TRIANGLES);
  core::glVertex3f(core, 0, 0, 0);
  core::glVertex3f(core, 1, 0, 0);
  core::glNormal3f(core, 0, 1, 0);
  core::glVertex3f(core, 0, 1, 0);
  core::glEnd(core);
  core::glMaterialfv(core, GL_FRONT_AND_BACK, GL_DIFFUSE, red);
  strip(core, GL_TRIANGLES, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  core::glEndList(core);
  EXPECT_EQ(core.currentNormal[1], 0.0f) << "compiling sets no current normal";

  core::glMaterialfv(core, GL_FRONT_AND_BACK, GL_DIFFUSE, blue);
  core::glNormal3f(core, 1, 0, 0);
  core::glCallList(core, list);
  ASSERT_EQ(drawingRecord().draws.size(), 2u);
  const RecordedDraw& first = drawingRecord().draws[0];
  const RecordedDraw& second = drawingRecord().draws[1];
  EXPECT_EQ(first.state.currentNormal[0], 1.0f) << "the first draw runs under the caller's normal";
  EXPECT_EQ(first.vertices[0].normalFromCurrent, 1.0f);
  EXPECT_EQ(first.vertices[2].normalFromCurrent, 0.0f) << "the list's own normal";
  EXPECT_EQ(first.vertices[2].normal[1], 1.0f);
  EXPECT_EQ(first.state.front.diffuse[0][2], 0.0f) << "no light is on: nothing lit";
  EXPECT_EQ(core.front.diffuse[0], 1.0f) << "the list's material is current after it";
  EXPECT_EQ(second.vertices[0].normalFromCurrent, 0.0f);
  EXPECT_EQ(core.currentNormal[0], 0.0f);
  EXPECT_EQ(core.currentNormal[2], 1.0f) << "the list's last normal is current after it";
}

TEST_F(CoreTest, ListsAreNamedFromTheLowestFreeAndReleasedWhenDeleted) {
  EXPECT_EQ(core::glGenLists(core, 1), 1u);
  EXPECT_EQ(core::glGenLists(core, 3), 2u);
  core::glDeleteLists(core, 2, 2);
  EXPECT_EQ(core::glGenLists(core, 1), 2u) << "the lowest free name";
  EXPECT_EQ(core::glGenLists(core, 2), 5u) << "the lowest free run of two (4 is in use)";

  core::glNewList(core, 1, GL_COMPILE);
  strip(core, GL_TRIANGLES, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  core::glEndList(core);
  ASSERT_EQ(drawingRecord().meshes.size(), 1u);
  core::glNewList(core, 1, GL_COMPILE);  // a list compiled again replaces its buffer
  strip(core, GL_TRIANGLES, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  core::glEndList(core);
  EXPECT_TRUE(drawingRecord().meshes[0]->released);
  core::glDeleteLists(core, 1, 1);
  ASSERT_EQ(drawingRecord().meshes.size(), 2u);
  EXPECT_TRUE(drawingRecord().meshes[1]->released);
  core::glCallList(core, 1);
  EXPECT_TRUE(drawingRecord().draws.empty()) << "a deleted list draws nothing";
  EXPECT_EQ(coreError(core), GL_NO_ERROR);
}

// The program's frame: a new list, the face, twenty copies, the list freed.
TEST_F(CoreTest, AnEmptyListAndAListCalledWithinAListDrawAsGlDoes) {
  const GLuint empty = core::glGenLists(core, 1);
  core::glNewList(core, empty, GL_COMPILE);
  core::glEndList(core);
  core::glCallList(core, empty);
  EXPECT_TRUE(drawingRecord().meshes.empty());
  EXPECT_TRUE(drawingRecord().draws.empty());

  const GLuint inner = core::glGenLists(core, 2);
  const GLuint outer = inner + 1;
  core::glNewList(core, inner, GL_COMPILE);
  strip(core, GL_TRIANGLES, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  core::glEndList(core);
  core::glNewList(core, outer, GL_COMPILE);
  core::glTranslatef(core, 3, 0, 0);
  core::glCallList(core, inner);
  core::glEndList(core);
  EXPECT_EQ(core.modelview.back().at(0, 3), 0.0f) << "compiled, not run";
  core::glCallList(core, outer);
  ASSERT_EQ(drawingRecord().draws.size(), 1u);
  EXPECT_EQ(drawingRecord().draws[0].state.modelview.at(0, 3), 3.0f);
}

// A GL that lost its context: the core hands every list to the drawing
// again from what it kept, and sets the viewport again; the lists then draw
// as before, and nothing else of its state moves.
TEST_F(CoreTest, AfterTheContextIsLostEveryListIsUploadedAgainAndDrawsAsBefore) {
  coreViewport(core, 0, 0, 640, 480);
  const GLuint first = core::glGenLists(core, 3);
  core::glNewList(core, first, GL_COMPILE);
  strip(core, GL_TRIANGLE_STRIP, {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}});
  core::glEndList(core);
  core::glNewList(core, first + 1, GL_COMPILE);  // no vertices: no mesh
  core::glTranslatef(core, 1, 0, 0);
  core::glEndList(core);
  core::glNewList(core, first + 2, GL_COMPILE);
  strip(core, GL_TRIANGLES, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
  core::glEndList(core);
  core::glRotatef(core, 30, 0, 0, 1);
  core::glCallList(core, first);
  const RecordedDraw before = drawingRecord().draws.back();
  ASSERT_EQ(drawingRecord().meshes.size(), 2u);
  const std::vector<RecordedMesh*> lost = drawingRecord().meshes;
  coreViewport(core, 10, 20, 300, 200);
  drawingRecord().viewport[2] = 0;

  rebuildCore(core, recordedDrawing());
  for (const RecordedMesh* mesh : lost) {
    EXPECT_TRUE(mesh->forgotten);
    EXPECT_FALSE(mesh->released) << "the lost context's objects are not deleted through it";
  }
  ASSERT_EQ(drawingRecord().meshes.size(), 4u) << "the two lists with vertices, uploaded again";
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(positions(drawingRecord().meshes[2 + i]->vertices), positions(lost[i]->vertices));
    EXPECT_EQ(drawingRecord().meshes[2 + i]->indices, lost[i]->indices);
  }
  const int viewport[4] = {10, 20, 300, 200};
  EXPECT_EQ(std::memcmp(drawingRecord().viewport, viewport, sizeof viewport), 0) << "the last viewport, set again";

  core::glCallList(core, first);
  const RecordedDraw& after = drawingRecord().draws.back();
  EXPECT_EQ(after.mesh, drawingRecord().meshes[2]);
  EXPECT_EQ(positions(after.vertices), positions(before.vertices));
  EXPECT_EQ(std::memcmp(after.state.modelview.m, before.state.modelview.m, sizeof before.state.modelview.m), 0);
  EXPECT_EQ(coreError(core), GL_NO_ERROR);
}

}  // namespace
