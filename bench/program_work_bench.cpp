// The program's own work, through a GL library that discards the calls:
// each solid's renderer (its one face built, then placed once per face), the
// renderers over 1 to 100 divisions, whole frames, and what one binding call
// costs beside a direct call. Solid N is the one key N chooses.
#include <benchmark/benchmark.h>

#include <string>

#include "app/frame_loop.h"
#include "app/selection.h"
#include "app/solid_table.h"
#include "gl/gl.h"
#include "platform/tinygl/do_nothing_library.h"

namespace {

void useDiscardingLibrary() {
  if (glContext == nullptr) useGlLibrary(doNothingLibrary());
}

void (*rendererOf(int solid))() { return solidTable[solid - 1].shape->render; }

std::string labelOf(int solid) { return "solid " + std::to_string(solid); }

void selectSolid(int solid) {
  useDiscardingLibrary();
  activeSolid = solid;
  applySolidSelection();
  bulgeFactor = 0.4f;
}

long verticesCounted;
void countVertex(GlContext, GLfloat, GLfloat, GLfloat) { ++verticesCounted; }

// Vertices a solid's renderer emits at the current divisions, counted
// through a table that only counts them: those of its one face.
long faceVertices(int solid) {
  TinyglFunctions counting = *glFunctions;
  counting.glVertex3f = countVertex;
  const TinyglFunctions* discarding = glFunctions;
  glFunctions = &counting;
  verticesCounted = 0;
  rendererOf(solid)();
  glFunctions = discarding;
  return verticesCounted;
}

void rendererOfEachSolid(benchmark::State& state) {
  const int solid = static_cast<int>(state.range(0));
  selectSolid(solid);
  for (auto _ : state) rendererOf(solid)();
  const long vertices = faceVertices(solid);
  state.counters["ns_per_vertex"] = benchmark::Counter(
      static_cast<double>(vertices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["vertices"] = static_cast<double>(vertices);
  state.SetLabel(labelOf(solid));
}
BENCHMARK(rendererOfEachSolid)->DenseRange(1, solidCount)->Unit(benchmark::kMicrosecond);

void rendererOverDivisions(benchmark::State& state) {
  const int solid = static_cast<int>(state.range(0));
  selectSolid(solid);
  meshDivisions = static_cast<int>(state.range(1));
  for (auto _ : state) rendererOf(solid)();
  state.counters["ns_per_vertex"] = benchmark::Counter(
      static_cast<double>(faceVertices(solid)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(labelOf(solid));
}
BENCHMARK(rendererOverDivisions)
    ->ArgsProduct({{1, 2, 4}, {1, 2, 5, 10, 20, 50, 100}})
    ->Unit(benchmark::kMicrosecond);

// The whole frame of the program: transform, bulge, face, placements.
void wholeFrame(benchmark::State& state) {
  const int solid = static_cast<int>(state.range(0));
  selectSolid(solid);
  onReshape(640, 480);
  for (auto _ : state) renderFrame();
  state.SetLabel(labelOf(solid));
}
BENCHMARK(wholeFrame)->DenseRange(1, solidCount)->Unit(benchmark::kMicrosecond);

// One binding call: the context and the table entry loaded, then an
// indirect call; beside it a direct call of a function that does as little.
void bindingCall(benchmark::State& state) {
  useDiscardingLibrary();
  float x = 1.0f;
  for (auto _ : state) {
    glVertex3f(x, 2.0f, 3.0f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(bindingCall);

[[gnu::noinline]] void directVertex(float x, float y, float z) {
  benchmark::DoNotOptimize(x);
  benchmark::DoNotOptimize(y);
  benchmark::DoNotOptimize(z);
}

void directCall(benchmark::State& state) {
  float x = 1.0f;
  for (auto _ : state) {
    directVertex(x, 2.0f, 3.0f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(directCall);

}  // namespace

BENCHMARK_MAIN();
