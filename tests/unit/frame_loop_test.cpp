// One frame: the transform, the bulge and the clock, to the last bit.
#include <gtest/gtest.h>

#include <cmath>

#include "app/frame_loop.h"
#include "app/selection.h"
#include "solids/face_state.h"
#include "tests/unit/program_fixture.h"

namespace {

class FrameLoopTest : public ProgramTest {
 protected:
  void startIn(int width, int height) {
    onReshape(width, height);
    select(1);
  }

  // Runs frames until the clock stands before frame `index` (0 is the first).
  void advanceTo(int index) {
    gl().options.keepPrimitives = false;
    for (int frame = 0; frame < index; ++frame) {
      gl().forgetFrame();
      renderFrame();
    }
    gl().forgetFrame();
  }

  // The calls of one frame that set up the solid's transform.
  struct Transform {
    float scaleX, driftX, driftY, angleX, angleY, angleZ;
  };
  Transform transformOfFrame() {
    const std::vector<RecordedCall> scales = callsNamed("glScalef");
    const std::vector<RecordedCall> translations = callsNamed("glTranslatef");
    std::vector<RecordedCall> rotations = callsNamed("glRotatef");
    EXPECT_EQ(scales.size(), 1u);
    EXPECT_EQ(translations.size(), 2u);
    EXPECT_GE(rotations.size(), 3u);
    return {scales[0].floatArgument(0),    translations[1].floatArgument(0),
            translations[1].floatArgument(1), rotations[0].floatArgument(0),
            rotations[1].floatArgument(0), rotations[2].floatArgument(0)};
  }
};

TEST_F(FrameLoopTest, FirstFrameIn640By480) {
  startIn(640, 480);
  renderFrame();

  const std::vector<std::string> texts = recordedTexts();
  ASSERT_GT(texts.size(), 9u);
  const std::vector<std::string> opening(texts.begin(), texts.begin() + 8);
  EXPECT_EQ(opening, (std::vector<std::string>{
                         "glClear(0x4100)", "glPushMatrix()", "glTranslatef(0, 0, -10)",
                         "glScalef(0.224999994, 0.300000012, 0.300000012)",
                         "glTranslatef(0, 2.5, 0)", "glRotatef(0, 1, 0, 0)",
                         "glRotatef(0, 0, 1, 0)", "glRotatef(0, 0, 0, 1)"}));
  EXPECT_EQ(texts[8], "glGenLists(1)");  // the tetrahedron's renderer begins
  const std::vector<std::string> closing(texts.end() - 3, texts.end());
  EXPECT_EQ(closing, (std::vector<std::string>{"glPopMatrix()", "glFlush()", "glutSwapBuffers()"}));

  EXPECT_FLOAT_BITS(bulgeFactor, 0x3F2AAAABu);     // the float nearest 2/3
  EXPECT_FLOAT_BITS(animationClock, 0x3D4CCCCDu);  // the float nearest 0.05
}

TEST_F(FrameLoopTest, TallWindowKeepsTheSolidsPathOnScreen) {
  startIn(480, 640);
  renderFrame();
  EXPECT_FLOAT_BITS(transformOfFrame().scaleX, 0x3ECCCCCDu);  // 0.4
  gl().forgetFrame();
  renderFrame();
  // 1.875 × sin(1.11 t) at t = 0.05
  EXPECT_FLOAT_BITS(transformOfFrame().driftX, 0x3DD502B7u);
}

// Worked out by tests/tools/frame_values.py, outside the program's code.
struct ExpectedFrame {
  int index;
  std::uint32_t clock, driftX, driftY, angleX, angleY, angleZ, bulge, clockAfter;
};

TEST_F(FrameLoopTest, LaterFramesToTheLastBit) {
  const ExpectedFrame frames[] = {
      {1, 0x3D4CCCCD, 0x3E3D57BF, 0x401F9D79, 0x40A00000, 0x40980000, 0x40900000,
       0x3F444189, 0x3DCCCCCD},
      {100, 0x40A00002, 0xC00EC560, 0x3FFDE89A, 0x43FA0003, 0x43ED8003, 0x43E10003,
       0xBFA026B6, 0x40A1999C},
      {10000, 0x43F9F9C9, 0x403FA0F9, 0xC0033429, 0x47434B25, 0x47398763, 0x472FC3A1,
       0xBE3A5907, 0x43FA002F},
  };
  startIn(640, 480);
  int framesRun = 0;
  for (const ExpectedFrame& expected : frames) {
    SCOPED_TRACE(expected.index);
    advanceTo(expected.index - framesRun);
    EXPECT_FLOAT_BITS(animationClock, expected.clock);
    renderFrame();
    framesRun = expected.index + 1;
    const Transform transform = transformOfFrame();
    EXPECT_FLOAT_BITS(transform.scaleX, 0x3E666666u);
    EXPECT_FLOAT_BITS(transform.driftX, expected.driftX);
    EXPECT_FLOAT_BITS(transform.driftY, expected.driftY);
    EXPECT_FLOAT_BITS(transform.angleX, expected.angleX);
    EXPECT_FLOAT_BITS(transform.angleY, expected.angleY);
    EXPECT_FLOAT_BITS(transform.angleZ, expected.angleZ);
    EXPECT_FLOAT_BITS(bulgeFactor, expected.bulge);
    EXPECT_FLOAT_BITS(animationClock, expected.clockAfter);
  }
}

TEST_F(FrameLoopTest, FrameLeavesTheModelviewMatrixAsItFoundIt) {
  startIn(640, 480);
  for (int solid = 1; solid <= 5; ++solid) {
    select(solid);
    renderFrame();
    EXPECT_EQ(gl().modelviewStack.size(), 1u);
    EXPECT_EQ(gl().modelview().m, Matrix::identity().m);
    EXPECT_EQ(gl().stackErrors, 0);
  }
}

bool allFinite(const RecordedCall& call) {
  for (int i = 0; i < call.argumentCount; ++i)
    if (!std::isfinite(call.arguments[i])) return false;
  for (int i = 0; i < call.valueCount; ++i)
    if (!std::isfinite(call.values[i])) return false;
  return true;
}

// A window without area shows a cleared frame without the solid; the clock
// still advances by one step.
TEST_F(FrameLoopTest, WindowWithoutAreaIsClearedAndShownWithoutTheSolid) {
  const struct {
    bool reshaped;
    int width, height;
  } sizes[] = {{false, 0, 0}, {true, 0, 0}, {true, 0, 480}, {true, 640, 0}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    resetProgramState();
    select(1);
    if (size.reshaped) onReshape(size.width, size.height);
    gl().forgetFrame();
    renderFrame();
    EXPECT_EQ(recordedTexts(),
              (std::vector<std::string>{"glClear(0x4100)", "glFlush()", "glutSwapBuffers()"}));
    EXPECT_FLOAT_BITS(animationClock, 0x3D4CCCCDu);
  }
}

TEST_F(FrameLoopTest, ExtremeWindowShapesSendOnlyFiniteValues) {
  const int sizes[][2] = {{1, 1}, {8192, 16}, {16, 8192}, {1, 30000}, {30000, 1}};
  for (const auto& size : sizes) {
    resetProgramState();
    select(5);
    onReshape(size[0], size[1]);
    for (int frame = 0; frame < 3; ++frame) renderFrame();
    for (const RecordedCall& call : gl().calls) EXPECT_TRUE(allFinite(call)) << call.text();
  }
}

TEST_F(FrameLoopTest, ReshapeSetsViewportAndSquareFrustum) {
  onReshape(800, 600);
  EXPECT_EQ(viewportWidth, 800);
  EXPECT_EQ(viewportHeight, 600);
  EXPECT_EQ(recordedTexts(), (std::vector<std::string>{
                                 "glViewport(0, 0, 800, 600)", "glMatrixMode(0x1701)",
                                 "glLoadIdentity()", "glFrustum(-1, 1, -1, 1, 5, 15)",
                                 "glMatrixMode(0x1700)"}));
  EXPECT_EQ(gl().matrixMode, 0x1700u);
  EXPECT_EQ(gl().projection().m, Matrix::frustum(-1, 1, -1, 1, 5, 15).m);
}

TEST_F(FrameLoopTest, IdleOnlyAsksForTheNextFrame) {
  onIdle();
  EXPECT_EQ(recordedTexts(), std::vector<std::string>{"glutPostRedisplay()"});
  EXPECT_FLOAT_BITS(animationClock, 0u);
}

}  // namespace
