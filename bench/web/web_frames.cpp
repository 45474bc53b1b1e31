// The web build's whole frames in the browser, unpaced: for each solid, the
// program's own frames through the web backend (the fixed-function core
// over WebGL 2) beside the baseline of the same triangles drawn from static
// buffers (webgl_baseline.cpp), and the program's frames replayed through
// the core with each frame's list compiled once, before timing. A round is
// 50 frames drawn in one animation frame of the browser and then waited
// for (a finish), so that the browser's own pace of callbacks is not part
// of the time; the three ways take turns, round by round. Prints the
// table, then "done". With --still VARIANT N ("program", "baseline" or
// "once"), draws the first frame of solid N that way, again and again, to
// compare the pictures.
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/frame_loop.h"
#include "app/lighting.h"
#include "app/selection.h"
#include "app/solid_table.h"
#include "app/startup.h"
#include "bench/frame_capture.h"
#include "bench/web/webgl_baseline.h"
#include "gl/binding.h"
#include "gl/gl.h"
// After the binding it replays through.
#include "bench/replay_operation.h"
#include "harness/statistics.h"
#include "platform/fixed_function/es3_drawing.h"

namespace {

constexpr int framesPerRound = 50;
constexpr int rounds = 31;
constexpr float startClock = 3.0f;

enum Variant { program, baseline, compiledOnce, variantCount };

// Where the run is: a solid, a round (-1 warms both ways up and is not
// counted), a way of drawing and a frame of it.
struct Run {
  int solid = 0;
  WebglBaseline* frames = nullptr;
  std::vector<CapturedFrame> captured;
  GLuint firstList = 0;  // the core's list of each captured frame's face
  int round = -1;
  Variant variant = program;
  int frame = 0;  // of the round
  std::vector<double> framesPerSecond[variantCount];
  std::vector<double> ratios;
  std::vector<double> onceRatios;
};

Run run;

// Each captured frame's face, as the program sends it, into a list of the
// core's own.
void compileListsOnce() {
  run.firstList = glGenLists(framesPerRound);
  for (int frame = 0; frame < framesPerRound; ++frame) {
    glNewList(run.firstList + static_cast<GLuint>(frame), GL_COMPILE);
    for (const CapturedStrip& strip : run.captured[static_cast<std::size_t>(frame)].face) {
      glBegin(strip.mode);
      for (std::size_t i = 0; i < strip.interleaved.size(); i += 6) {
        glNormal3f(strip.interleaved[i], strip.interleaved[i + 1], strip.interleaved[i + 2]);
        glVertex3f(strip.interleaved[i + 3], strip.interleaved[i + 4], strip.interleaved[i + 5]);
      }
      glEnd();
    }
    glEndList();
  }
}

// A captured frame through the binding, its face from its list.
int replayedFrame = 0;
void nothing() {}
void drawReplayedFace() { glCallList(run.firstList + static_cast<GLuint>(replayedFrame)); }
void swapReplayedFrame() { glutSwapBuffers(); }

void replayThroughTheCore(int frame) {
  replayedFrame = frame;
  const FaceSteps steps = {&nothing, &drawReplayedFace, &nothing, &swapReplayedFrame};
  for (const CapturedOperation& op : run.captured[static_cast<std::size_t>(frame)].operations)
    replayOperation(op, steps);
}

bool startSolid(int solid) {
  run = Run{};
  run.solid = solid;
  activeSolid = solid;
  applySolidSelection();
  animationClock = startClock;
  const BaselineLighting lighting = {keyLightPosition, fillLightPosition, sceneAmbient, faceSpecular,
                                     faceShininess};
  run.captured = captureFrames(framesPerRound, renderFrame);
  compileListsOnce();
  run.frames = prepareWebglBaseline(run.captured, lighting);
  return run.frames != nullptr;
}

// The round at a quarter and at three quarters of the sorted ones: the
// spread of the middle half.
double quartile(std::vector<double> values, int which) {
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) * static_cast<std::size_t>(which) / 4];
}

void report() {
  std::printf("| solid %d | %.0f | %.0f | %.3f (%.3f to %.3f) | %.0f | %.3f |\n", run.solid,
              median(run.framesPerSecond[program]), median(run.framesPerSecond[baseline]), median(run.ratios),
              quartile(run.ratios, 1), quartile(run.ratios, 3), median(run.framesPerSecond[compiledOnce]),
              median(run.onceRatios));
}

// The program draws its frames from the start clock on, through the core,
// which finds the GL as the baseline left it.
void drawFrame() {
  if (run.variant == baseline) return drawBaselineFrame(run.frames, run.frame);
  if (run.frame == 0) {
    animationClock = startClock;
    resumeEs3Drawing();
  }
  if (run.variant == compiledOnce) return replayThroughTheCore(run.frame);
  renderFrame();
}

// One round of the current way, timed to the end of its GL work.
double roundFramesPerSecond() {
  const double start = emscripten_get_now();
  for (run.frame = 0; run.frame < framesPerRound; ++run.frame) drawFrame();
  finishWebglWork();  // the core draws into the same WebGL context
  return framesPerRound * 1000.0 / (emscripten_get_now() - start);
}

// False when the last solid is done.
bool nextRound(double framesPerSecond) {
  if (run.round >= 0) run.framesPerSecond[run.variant].push_back(framesPerSecond);
  if (run.variant + 1 < variantCount) {
    run.variant = static_cast<Variant>(run.variant + 1);
    return true;
  }
  run.variant = program;
  if (run.round >= 0) {
    run.ratios.push_back(run.framesPerSecond[program].back() / run.framesPerSecond[baseline].back());
    run.onceRatios.push_back(run.framesPerSecond[compiledOnce].back() / run.framesPerSecond[baseline].back());
  }
  if (++run.round < rounds) return true;
  report();
  releaseWebglBaseline(run.frames);
  glDeleteLists(run.firstList, framesPerRound);
  return run.solid < solidCount && startSolid(run.solid + 1);
}

// One round per animation frame.
EM_BOOL onAnimationFrame(double, void*) {
  if (nextRound(roundFramesPerSecond())) return EM_TRUE;
  std::printf("done\n");
  return EM_FALSE;
}

EM_BOOL drawStill(double, void*) {
  drawFrame();
  if (run.round++ == 0) std::printf("done\n");
  return EM_TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (openGlLibrary() != 0 || !openDemoWindow()) return std::printf("no window\ndone\n"), 1;
  // The backend sizes the canvas when its main loop starts, which this
  // loop of its own replaces.
  emscripten_set_canvas_element_size("#canvas", 640, 480);
  prepareDemo();
  onReshape(640, 480);
  const bool still = argc > 3 && std::strcmp(argv[1], "--still") == 0;
  if (still) {
    if (!startSolid(std::atoi(argv[3]))) return std::printf("the baseline does not start\ndone\n"), 1;
    run.variant = std::strcmp(argv[2], "baseline") == 0 ? baseline
                  : std::strcmp(argv[2], "once") == 0 ? compiledOnce : program;
    emscripten_request_animation_frame_loop(drawStill, nullptr);
    return 0;
  }
  std::printf("median of %d rounds of %d frames each, the ways taking turns, each round in one animation frame and finished\n\n", rounds,
              framesPerRound);
  std::printf("| solid | the program's frames/s | baseline frames/s | program / baseline (middle half of the rounds) | "
              "lists compiled once, frames/s | lists compiled once / baseline |\n");
  std::printf("|---|---|---|---|---|---|\n");
  if (!startSolid(1)) return std::printf("the baseline does not start\ndone\n"), 1;
  emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
  return 0;
}
