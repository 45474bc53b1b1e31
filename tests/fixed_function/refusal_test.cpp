// What the core does not carry, or GL itself refuses, is refused as GL
// refuses a call: nothing drawn, nothing changed, and the error kept until
// it is read.
#include <cstring>
#include <functional>

#include "tests/fixed_function/core_fixture.h"

namespace {

// One case of the table: a call and the single error it must leave behind.
struct Refusal {
  const char* name;
  std::function<void(FixedFunctionCore&)> call;
  GLenum error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// rather than the bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

const float someValues[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// A case may make valid calls first, but it must end with one error, the same top modelview
// matrix, light 0 off, smooth shading and nothing drawn, because one test body checks them all.
const Refusal refusals[] = {
    {"linesAreNotCarried", [](FixedFunctionCore& c) { core::glBegin(c, 0x0001); }, GL_INVALID_ENUM},
    {"pointsAreNotCarried", [](FixedFunctionCore& c) { core::glBegin(c, GL_POINTS); }, GL_INVALID_ENUM},
    {"fogIsNotCarried", [](FixedFunctionCore& c) { core::glEnable(c, 0x0B60); }, GL_INVALID_ENUM},
    {"aNinthLight", [](FixedFunctionCore& c) { core::glEnable(c, GL_LIGHT0 + 8); }, GL_INVALID_ENUM},
    {"compileAndExecute", [](FixedFunctionCore& c) { core::glNewList(c, 1, GL_COMPILE_AND_EXECUTE); },
     GL_INVALID_ENUM},
    {"spotLights", [](FixedFunctionCore& c) { core::glLightfv(c, GL_LIGHT0, 0x1206, someValues); },
     GL_INVALID_ENUM},
    {"aLocalViewer",
     [](FixedFunctionCore& c) {
       const float on = 1.0f;
       core::glLightModelfv(c, GL_LIGHT_MODEL_LOCAL_VIEWER, &on);
     },
     GL_INVALID_ENUM},
    {"theTextureMatrix", [](FixedFunctionCore& c) { core::glMatrixMode(c, 0x1702); }, GL_INVALID_ENUM},
    {"aShadeModelOfNoKind", [](FixedFunctionCore& c) { core::glShadeModel(c, GL_SMOOTH + 1); }, GL_INVALID_ENUM},
    {"shininessAbove128",
     [](FixedFunctionCore& c) {
       // The name is accepted here and the value is not, hence GL_INVALID_VALUE where an unknown
       // name gives GL_INVALID_ENUM.
       const float shininess = 200.0f;
       core::glMaterialfv(c, GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
     },
     GL_INVALID_VALUE},
    {"aFrustumThroughTheEye", [](FixedFunctionCore& c) { core::glFrustum(c, -1, 1, -1, 1, 0, 15); },
     GL_INVALID_VALUE},
    {"theAccumulationBuffer", [](FixedFunctionCore& c) { core::glClear(c, 0x0200); }, GL_INVALID_VALUE},
    {"listZero", [](FixedFunctionCore& c) { core::glNewList(c, 0, GL_COMPILE); }, GL_INVALID_VALUE},
    {"aNegativeRange", [](FixedFunctionCore& c) { core::glGenLists(c, -1); }, GL_INVALID_VALUE},
    {"endListWithoutNewList", [](FixedFunctionCore& c) { core::glEndList(c); }, GL_INVALID_OPERATION},
    {"endWithoutBegin", [](FixedFunctionCore& c) { core::glEnd(c); }, GL_INVALID_OPERATION},
    {"aMatrixInsideBegin",
     [](FixedFunctionCore& c) {
       // This begin is valid; the open primitive is what makes the rotation after it an error.
       core::glBegin(c, GL_TRIANGLES);
       core::glRotatef(c, 10, 1, 0, 0);
     },
     GL_INVALID_OPERATION},
    {"aListInsideAList",
     [](FixedFunctionCore& c) {
       // List 1 opens normally and is still open when list 2 is asked for, which is the refused
       // step.
       core::glNewList(c, 1, GL_COMPILE);
       core::glNewList(c, 2, GL_COMPILE);
     },
     GL_INVALID_OPERATION},
    {"aPopOfTheLastMatrix", [](FixedFunctionCore& c) { core::glPopMatrix(c); }, GL_STACK_UNDERFLOW},
    {"aThirtyThirdMatrix",
     [](FixedFunctionCore& c) {
       // The stack starts with one matrix, so 31 pushes bring it to 32 and the last one asks for a
       // thirty-third. A push copies the top, so the matrix comparison in the test still holds.
       for (int i = 0; i < 32; ++i) core::glPushMatrix(c);
     },
     GL_STACK_OVERFLOW},
};

class RefusalTest : public CoreTest, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, NothingHappensAndTheErrorIsKept) {
  // A copy, not a reference, since the call may alter the matrix or grow the stack that holds it.
  const Matrix4 before = core.modelview.back();
  GetParam().call(core);
  EXPECT_EQ(coreError(core), GetParam().error);
  EXPECT_EQ(coreError(core), GL_NO_ERROR) << "read once, the error is gone";
  EXPECT_TRUE(drawingRecord().draws.empty());
  EXPECT_EQ(drawingRecord().clears, 0);
  // Compared byte for byte, so a matrix that was changed and only nearly restored would fail too.
  EXPECT_EQ(std::memcmp(before.m, core.modelview.back().m, sizeof before.m), 0);
  EXPECT_FALSE(core.lights[0].enabled);
  EXPECT_EQ(core.shadeModel, GL_SMOOTH);
}

// The lambda makes the case's name the end of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<Refusal>& test) { return std::string(test.param.name); });

// GL keeps the first error until it is read, and later ones are dropped.
TEST_F(CoreTest, KeepsTheFirstErrorUntilItIsRead) {
  // The pop finds a single matrix and sets the underflow. The enable alone would give
  // GL_INVALID_ENUM, as in fogIsNotCarried, but an error is already held.
  core::glPopMatrix(core);
  core::glEnable(core, 0x0B60);
  EXPECT_EQ(coreError(core), GL_STACK_UNDERFLOW);
  EXPECT_EQ(coreError(core), GL_NO_ERROR);
}

}  // namespace
