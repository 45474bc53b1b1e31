// One frame: the transform, the bulge and the clock, to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/frame_loop.h"
#include "app/selection.h"
#include "app/solid_table.h"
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
  static void transformOfFrame(Transform& transform) {
    const std::vector<RecordedCall> scales = callsNamed("glScalef");
    const std::vector<RecordedCall> translations = callsNamed("glTranslatef");
    const std::vector<RecordedCall> rotations = callsNamed("glRotatef");
    ASSERT_EQ(scales.size(), 1u);
    ASSERT_EQ(translations.size(), 2u);
    ASSERT_GE(rotations.size(), 3u);
    transform = {scales[0].floatArgument(0),       translations[1].floatArgument(0),
                 translations[1].floatArgument(1), rotations[0].floatArgument(0),
                 rotations[1].floatArgument(0),    rotations[2].floatArgument(0)};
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

  EXPECT_FLOAT_BITS(bulgeFactor, expectedFrames[0].bulge);           // the float nearest 2/3
  EXPECT_FLOAT_BITS(animationClock, expectedFrames[0].clockAfter);   // the float nearest 0.05
}

// 480 wide: the x scale is 0.4, and the drift's amplitude 1.875.
TEST_F(FrameLoopTest, TallWindowKeepsTheSolidsPathOnScreen) {
  startIn(480, 640);
  renderFrame();
  Transform first = {};
  ASSERT_NO_FATAL_FAILURE(transformOfFrame(first));
  EXPECT_FLOAT_BITS(first.scaleX, tallWindowScaleX);
  gl().forgetFrame();
  renderFrame();
  Transform second = {};
  ASSERT_NO_FATAL_FAILURE(transformOfFrame(second));
  EXPECT_FLOAT_BITS(second.driftX, tallWindowDriftX);
}

TEST_F(FrameLoopTest, FramesToTheLastBit) {
  startIn(640, 480);
  int framesRun = 0;
  for (const ExpectedFrame& expected : expectedFrames) {
    SCOPED_TRACE(expected.index);
    advanceTo(expected.index - framesRun);
    EXPECT_FLOAT_BITS(animationClock, expected.clock);
    renderFrame();
    framesRun = expected.index + 1;
    Transform transform = {};
    ASSERT_NO_FATAL_FAILURE(transformOfFrame(transform));
    EXPECT_FLOAT_BITS(transform.scaleX, expected.scaleX);
    EXPECT_FLOAT_BITS(transform.driftX, expected.driftX);
    EXPECT_FLOAT_BITS(transform.driftY, expected.driftY);
    EXPECT_FLOAT_BITS(transform.angleX, expected.angleX);
    EXPECT_FLOAT_BITS(transform.angleY, expected.angleY);
    EXPECT_FLOAT_BITS(transform.angleZ, expected.angleZ);
    EXPECT_FLOAT_BITS(bulgeFactor, expected.bulge);
    EXPECT_FLOAT_BITS(animationClock, expected.clockAfter);
  }
}

// Where the clock would reach 16384 it steps back by exactly 3600; before
// that every frame is the plain recurrence.
TEST_F(FrameLoopTest, ClockStepsBackByExactly3600WhereItWouldReach16384) {
  startIn(640, 480);
  gl().options.keepPrimitives = false;
  animationClock = floatFromBits(clockAcrossStepBack[0]);
  struct Seen {
    float clock, angles[3], bulge;
  };
  std::vector<Seen> frames;
  for (std::uint32_t expected : clockAcrossStepBack) {
    EXPECT_FLOAT_BITS(animationClock, expected);
    gl().forgetFrame();
    const float clock = animationClock;
    renderFrame();
    const std::vector<RecordedCall> rotations = callsNamed("glRotatef");
    ASSERT_GE(rotations.size(), 3u);
    frames.push_back({clock,
                      {rotations[0].floatArgument(0), rotations[1].floatArgument(0),
                       rotations[2].floatArgument(0)},
                      bulgeFactor});
  }

  int stepBacks = 0;
  const double degreesPerClock[3] = {100.0, 95.0, 90.0};
  for (std::size_t i = 1; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const Seen& before = frames[i - 1];
    const Seen& after = frames[i];
    double step = static_cast<double>(after.clock) - static_cast<double>(before.clock);
    if (step < 0) {
      ++stepBacks;
      const double advanced = static_cast<float>(static_cast<double>(before.clock) + 0.05);
      EXPECT_GE(advanced, 16384.0);
      EXPECT_EQ(static_cast<double>(after.clock), advanced - 3600.0);
      // The bulge skips no more than six frames' worth: 0.1 a frame at most.
      EXPECT_LE(std::abs(after.bulge - before.bulge), 6 * 0.1);
      step += 3600.0;
    }
    // Each angle turns on by its share of the clock's step, whole turns
    // apart, to within one float step at its size.
    for (int axis = 0; axis < 3; ++axis) {
      const double turned = std::remainder(static_cast<double>(after.angles[axis]) -
                                               static_cast<double>(before.angles[axis]) -
                                               degreesPerClock[axis] * step,
                                           360.0);
      const float size = std::max(after.angles[axis], before.angles[axis]);
      EXPECT_LE(std::abs(turned), std::nextafter(size, INFINITY) - size) << "axis " << axis;
    }
  }
  EXPECT_EQ(stepBacks, 1);
}

// Every clock the step back can start from: the subtraction is exact.
TEST_F(FrameLoopTest, StepBackIsExactForEveryClockItCanHappenAt) {
  for (float clock = 16384.0f; clock <= 16384.05f; clock = std::nextafter(clock, INFINITY)) {
    const float back = clock - 3600.0f;
    EXPECT_EQ(static_cast<double>(back), static_cast<double>(clock) - 3600.0) << clock;
  }
}

TEST_F(FrameLoopTest, FrameLeavesTheModelviewMatrixAsItFoundIt) {
  startIn(640, 480);
  for (int solid = 1; solid <= solidCount; ++solid) {
    select(solid);
    renderFrame();
    EXPECT_EQ(gl().modelviewStack.size(), 1u);
    EXPECT_EQ(gl().modelview().m, Matrix::identity().m);
    EXPECT_EQ(gl().stackErrors, 0);
  }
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
    EXPECT_GT(gl().callCount, 1000) << "no frames were drawn";
    EXPECT_EQ(gl().nonFiniteCalls, 0) << size[0] << " x " << size[1];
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
  // The square frustum from 5 to 15, column by column: 2n/(r - l) on the
  // diagonal, -(f + n)/(f - n), -1 below it, -2fn/(f - n) in the last column.
  const std::array<double, 16> frustum = {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, -2, -1, 0, 0, -15, 0};
  EXPECT_EQ(gl().projection().m, frustum);
}

TEST_F(FrameLoopTest, IdleOnlyAsksForTheNextFrame) {
  onIdle();
  EXPECT_EQ(recordedTexts(), std::vector<std::string>{"glutPostRedisplay()"});
  EXPECT_FLOAT_BITS(animationClock, 0u);
}

}  // namespace
