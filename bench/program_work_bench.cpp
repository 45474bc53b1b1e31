// The program's own work, through a GL library that discards the calls:
// one face of each solid, the face builders over 1 to 100 divisions, whole
// frames, and what one binding call costs beside a direct call.
#include <benchmark/benchmark.h>

#include "app/frame_loop.h"
#include "app/selection.h"
#include "bench/discard_library.h"
#include "gl/gl.h"
#include "bench/faces_by_solid.h"

namespace {

void useDiscardingLibrary() {
  if (glContext == nullptr) useGlLibrary(discardingLibrary());
}

void selectSolid(int solid) {
  useDiscardingLibrary();
  activeSolid = solid;
  applySolidSelection();
  bulgeFactor = 0.4f;
}

// Vertices one face of a solid emits at `n` divisions.
long faceVertices(int solid, long n) {
  switch (solid) {
    case 2: return 2 * n * (n + 1);
    case 4: return 5 * n * (n + 2);
    default: return n * (n + 2);
  }
}

const char* const solidNames[] = {"", "tetrahedron", "cube", "octahedron", "dodecahedron",
                                  "icosahedron"};

void faceOfEachSolid(benchmark::State& state) {
  const int solid = static_cast<int>(state.range(0));
  selectSolid(solid);
  for (auto _ : state) faceOf[solid]();
  const long vertices = faceVertices(solid, meshDivisions);
  state.counters["ns_per_vertex"] = benchmark::Counter(
      static_cast<double>(vertices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["vertices"] = static_cast<double>(vertices);
  state.SetLabel(solidNames[solid]);
}
BENCHMARK(faceOfEachSolid)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

void faceOverDivisions(benchmark::State& state) {
  const int solid = static_cast<int>(state.range(0));
  selectSolid(solid);
  meshDivisions = static_cast<int>(state.range(1));
  for (auto _ : state) faceOf[solid]();
  state.counters["ns_per_vertex"] = benchmark::Counter(
      static_cast<double>(faceVertices(solid, meshDivisions)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(solidNames[solid]);
}
BENCHMARK(faceOverDivisions)
    ->ArgsProduct({{1, 2, 4}, {1, 2, 5, 10, 20, 50, 100}})
    ->Unit(benchmark::kMicrosecond);

// The whole frame of the program: transform, bulge, face, placements.
void wholeFrame(benchmark::State& state) {
  const int solid = static_cast<int>(state.range(0));
  selectSolid(solid);
  onReshape(640, 480);
  for (auto _ : state) renderFrame();
  state.SetLabel(solidNames[solid]);
}
BENCHMARK(wholeFrame)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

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
