// Whole frames through the real GL library in a 640 × 480 window of a
// virtual display, with the swap interval off: the program's frames per
// second for each solid, beside the baseline of the same picture drawn from
// a vertex buffer, in alternating rounds; --solid N measures solid N only.
// With --memory, the resident memory after 1 000 and after 100 000 frames.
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
#include "app/lighting.h"
#include "app/selection.h"
#include "bench/baseline_replay.h"
#include "gl/gl.h"
#include "bench/faces_by_solid.h"
#include "tests/recording/recording_library.h"
#include "tests/window/x_session.h"

namespace {

constexpr int framesPerRound = 200;
constexpr int rounds = 9;
constexpr float startClock = 3.0f;

const char* const solidNames[] = {"", "tetrahedron", "cube", "octahedron", "dodecahedron",
                                  "icosahedron"};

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
  Library* library = OpenLibrary(tinyGlLibraryName, glLibraryMinimumVersion);
  if (library == nullptr) return false;
  glLibrary = library;
  useGlLibrary(library);
  glutInit(nullptr, nullptr);
  glutInitWindowSize(640, 480);
  glutInitWindowPosition(0, 0);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  if (glutCreateWindow("Plenara - Shows morphing platonic polyhedra") == 0) return false;
  setFixedGlState();
  onReshape(640, 480);
  return true;
}

// The calls of the program's frames from startClock on, through the
// recording library, while the real context stays as it is.
std::vector<std::vector<RecordedCall>> recordFrames(int count) {
  const TinyGlFunctions* realFunctions = glFunctions;
  const GlContext realContext = glContext;
  nextRecordingOptions.keepPrimitives = false;
  useGlLibrary(recordingLibrary());
  std::vector<std::vector<RecordedCall>> frames;
  animationClock = startClock;
  for (int i = 0; i < count; ++i) {
    recording().forgetFrame();
    renderFrame();
    frames.push_back(recording().calls);
  }
  static_cast<const TinyGlFunctions*>(recordingLibraryHeader.interface)->destroyGlContext(glContext);
  glFunctions = realFunctions;
  glContext = realContext;
  return frames;
}

void swapThroughTheLibrary() { glutSwapBuffers(); }

double timeProgramFrames() {
  animationClock = startClock;
  const double start = seconds();
  for (int i = 0; i < framesPerRound; ++i) renderFrame();
  finishGl();
  return framesPerRound / (seconds() - start);
}

double timeBaselineFrames(BaselineFrames* baseline, GLuint list = 0) {
  const double start = seconds();
  drawBaselineFrames(baseline, swapThroughTheLibrary, list);
  finishGl();
  return framesPerRound / (seconds() - start);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// What compiling, and freeing, the frame's display list of one face costs
// in this GL on its own: the part of a frame that the baseline does not do.
double listCompileMicroseconds() {
  constexpr int compiles = 500;
  bulgeFactor = 0.4f;
  const double start = seconds();
  for (int i = 0; i < compiles; ++i) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    faceOf[activeSolid]();
    glEndList();
    glDeleteLists(list, 1);
  }
  finishGl();
  return (seconds() - start) * 1e6 / compiles;
}

void compareWithBaseline(int solid) {
  activeSolid = solid;
  applySolidSelection();
  BaselineFrames* baseline = prepareBaseline(recordFrames(framesPerRound));
  // The same frames from a display list compiled once, which tells the cost
  // of compiling it every frame from the cost of drawing from a list.
  const GLuint listOnce = glGenLists(1);
  bulgeFactor = 0.4f;
  glNewList(listOnce, GL_COMPILE);
  faceOf[solid]();
  glEndList();

  std::vector<double> program;
  std::vector<double> limit;
  std::vector<double> compiledOnce;
  timeProgramFrames();  // warm every path up
  timeBaselineFrames(baseline);
  timeBaselineFrames(baseline, listOnce);
  for (int round = 0; round < rounds; ++round) {
    program.push_back(timeProgramFrames());
    limit.push_back(timeBaselineFrames(baseline));
    compiledOnce.push_back(timeBaselineFrames(baseline, listOnce));
  }
  glDeleteLists(listOnce, 1);
  releaseBaseline(baseline);
  const double gap = 1e6 / median(program) - 1e6 / median(limit);
  std::printf("| %s | %.0f | %.0f | %.3f | %.0f | %.0f | %.0f |\n", solidNames[solid],
              median(program), median(limit), median(program) / median(limit), gap,
              listCompileMicroseconds(), median(compiledOnce));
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
  if (!openWindow()) return std::fprintf(stderr, "no window\n"), 1;
  std::printf("GL renderer: %s\n", glRendererName().c_str());

  if (argc > 1 && std::strcmp(argv[1], "--memory") == 0) {
    measureMemory();
  } else {
    std::printf("median of %d rounds of %d frames each, alternating\n\n", rounds, framesPerRound);
    std::printf("| solid | program frames/s | baseline frames/s | program / baseline | "
                "difference per frame (µs) | list compile (µs) | list compiled once, frames/s |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    const int only = argc > 2 && std::strcmp(argv[1], "--solid") == 0 ? std::atoi(argv[2]) : 0;
    for (int solid = 1; solid <= 5; ++solid)
      if (only == 0 || solid == only) compareWithBaseline(solid);
  }
  // The window and the library go before the virtual display does.
  closeGlLibrary();
  return 0;
}
