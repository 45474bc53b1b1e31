// Whole frames through the real GL library in a 640 × 480 window of a
// virtual display, with the swap interval off: the program's frames per
// second for each solid, beside the baseline of the same picture drawn from
// a vertex buffer and two more replays of the same frames, in alternating
// rounds; --solid N measures solid N only. --profile VARIANT N draws only
// one variant's frames of solid N, for a profiler ("program", "baseline",
// "straight" or "once"). With --memory, the resident memory after 1 000 and
// after 100 000 frames.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/selection.h"
#include "app/solid_table.h"
#include "app/startup.h"
#include "bench/baseline_replay.h"
#include "bench/core_frames.h"
#include "bench/frame_capture.h"
#include "gl/gl.h"
#include "harness/statistics.h"
#include "harness/x_session.h"

namespace {

constexpr int framesPerRound = 50;
constexpr int rounds = 41;
constexpr float startClock = 3.0f;

// Solid N is the one key N chooses.
std::string solidName(int solid) { return "solid " + std::to_string(solid); }

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

bool openWindow() {
  Library* library = OpenLibrary(tinyglLibraryName, glLibraryMinimumVersion);
  if (library == nullptr) return false;
  glLibrary = library;
  useGlLibrary(library);
  if (!openDemoWindow()) return false;
  prepareDemo();
  onReshape(640, 480);
  return true;
}

// The calls of the program's frames from startClock on, captured while the
// real context stays as it is.
std::vector<CapturedFrame> captureProgramFrames(int count) {
  animationClock = startClock;
  return captureFrames(count, renderFrame);
}

void swapThroughTheLibrary() { glutSwapBuffers(); }

double timeProgramFrames() {
  animationClock = startClock;
  const double start = seconds();
  for (int i = 0; i < framesPerRound; ++i) renderFrame();
  finishGl();
  return framesPerRound / (seconds() - start);
}

double timeBaselineFrames(BaselineFrames* baseline, FaceSource source) {
  const double start = seconds();
  drawBaselineFrames(baseline, swapThroughTheLibrary, source);
  finishGl();
  return framesPerRound / (seconds() - start);
}

// The program's frames through the fixed-function core instead of the
// library's OpenGL.
double timeCoreFrames() {
  useCore();
  const double framesPerSecond = timeProgramFrames();
  useLibrary();
  return framesPerSecond;
}

// The five ways of drawing the same frames: the program through the binding
// and the library, three replays of its frames straight to GL, and the
// program through the core.
enum Variant { program, baseline, straightToGl, compiledOnce, core, variantCount };
const char* const variantNames[] = {"program", "baseline", "straight", "once", "core"};

double timeVariant(Variant variant, BaselineFrames* frames) {
  switch (variant) {
    case program: return timeProgramFrames();
    case baseline: return timeBaselineFrames(frames, vertexBuffer);
    case straightToGl: return timeBaselineFrames(frames, listCompiledEachFrame);
    case compiledOnce: return timeBaselineFrames(frames, listCompiledOnce);
    default: return timeCoreFrames();
  }
}

BaselineFrames* prepareFrames(int solid) {
  activeSolid = solid;
  applySolidSelection();
  BaselineFrames* frames = prepareBaseline(captureProgramFrames(framesPerRound));
  compileBaselineLists(frames);
  return frames;
}


// The program's frames once more, through a copy of the library's table
// whose glNewList and glEndList note the time: the share of a real frame
// that goes to compiling the frame's display list, from glNewList to the
// return of glEndList.
const TinyglFunctions* libraryTable;
double listStart;
double secondsInLists;

void newListTimed(GlContext context, GLuint list, GLenum mode) {
  listStart = seconds();
  libraryTable->glNewList(context, list, mode);
}

void endListTimed(GlContext context) {
  libraryTable->glEndList(context);
  secondsInLists += seconds() - listStart;
}

double shareOfFramesInListCompile() {
  constexpr int timedRounds = 9;
  libraryTable = glFunctions;
  TinyglFunctions timed = *libraryTable;
  timed.glNewList = newListTimed;
  timed.glEndList = endListTimed;
  glFunctions = &timed;
  std::vector<double> shares;
  for (int round = 0; round < timedRounds; ++round) {
    secondsInLists = 0;
    const double framesPerSecond = timeProgramFrames();
    shares.push_back(secondsInLists * framesPerSecond / framesPerRound);
  }
  glFunctions = libraryTable;
  return median(shares);
}

void compareWithBaseline(int solid) {
  BaselineFrames* frames = prepareFrames(solid);
  std::vector<double> framesPerSecond[variantCount];
  std::vector<double> ratios;
  std::vector<double> coreRatios;
  for (int variant = 0; variant < variantCount; ++variant)  // warm every path up
    timeVariant(static_cast<Variant>(variant), frames);
  for (int round = 0; round < rounds; ++round) {
    for (int variant = 0; variant < variantCount; ++variant)
      framesPerSecond[variant].push_back(timeVariant(static_cast<Variant>(variant), frames));
    ratios.push_back(framesPerSecond[program].back() / framesPerSecond[baseline].back());
    coreRatios.push_back(framesPerSecond[core].back() / framesPerSecond[program].back());
  }
  releaseBaseline(frames);
  std::printf("| %s | %.0f | %.0f | %.3f | %.0f | %.0f | %.1f %% | %.0f | %.3f | %.3f |\n",
              solidName(solid).c_str(), median(framesPerSecond[program]), median(framesPerSecond[baseline]),
              median(ratios), median(framesPerSecond[straightToGl]), median(framesPerSecond[compiledOnce]),
              100 * shareOfFramesInListCompile(), median(framesPerSecond[core]), median(coreRatios),
              median(framesPerSecond[core]) / median(framesPerSecond[baseline]));
}

// Draws one variant's frames for a while and nothing else, for a profiler
// to watch.
void profileVariant(const char* name, int solid) {
  int variant = 0;
  while (variant < variantCount && std::strcmp(variantNames[variant], name) != 0) ++variant;
  if (variant == variantCount) return void(std::fprintf(stderr, "no variant %s\n", name));
  BaselineFrames* frames = prepareFrames(solid);
  double framesPerSecond = 0;
  for (int round = 0; round < 100; ++round)
    framesPerSecond = timeVariant(static_cast<Variant>(variant), frames);
  std::printf("%s, %s: %.0f frames/s\n", name, solidName(solid).c_str(), framesPerSecond);
  releaseBaseline(frames);
}

void measureMemory() {
  activeSolid = 5;
  applySolidSelection();
  for (long frame = 1; frame <= 100000; ++frame) {
    renderFrame();
    if (frame == 1000 || frame == 10000 || frame == 100000)
      std::printf("resident memory after %ld frames: %ld kB\n", frame, residentKilobytes());
  }
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %ld kB\n", usage.ru_maxrss);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  VirtualDisplay display;
  if (!display.running()) return std::fprintf(stderr, "Xvfb did not start\n"), 1;
  setenv("DISPLAY", display.name().c_str(), 1);
  // The benchmark measures the unpaced rate: Mesa's vblank_mode=0 lifts
  // the library's pace of 60 frames a second as it lifts the refresh wait.
  setenv("vblank_mode", "0", 1);
  if (!openWindow()) return std::fprintf(stderr, "no window\n"), 1;
  if (!startCore()) return 1;
  std::printf("GL renderer: %s\n", glRendererName().c_str());

  if (argc > 1 && std::strcmp(argv[1], "--memory") == 0) {
    measureMemory();
  } else if (argc > 3 && std::strcmp(argv[1], "--profile") == 0) {
    profileVariant(argv[2], std::atoi(argv[3]));
  } else {
    std::printf("median of %d rounds of %d frames each, alternating\n\n", rounds, framesPerRound);
    std::printf("| solid | program frames/s | baseline frames/s | program / baseline | "
                "the program's calls straight to GL, frames/s | lists compiled once, frames/s | "
                "share of the program's frame in glNewList … glEndList | "
                "the core's frames/s | core / program | core / baseline |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    const int only = argc > 2 && std::strcmp(argv[1], "--solid") == 0 ? std::atoi(argv[2]) : 0;
    for (int solid = 1; solid <= solidCount; ++solid)
      if (only == 0 || solid == only) compareWithBaseline(solid);
  }
  // The window and the library go before the virtual display does.
  stopCore();
  closeGlLibrary();
  return 0;
}
