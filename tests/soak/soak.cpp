// A long run of the program's own frame loop through the recording library:
// a million frames over every solid, with time and resident memory at the
// start and the end; then the float animation clock followed until it stops,
// to find when its step first strays from 0.05 and when it stands still.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/frame_loop.h"
#include "app/keys.h"
#include "app/lighting.h"
#include "app/selection.h"
#include "gl/binding.h"
#include "tests/recording/recording_library.h"

namespace {

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void startProgram() {
  nextRecordingOptions.keepCalls = false;
  nextRecordingOptions.keepPrimitives = false;
  useGlLibrary(recordingLibrary());
  activeSolid = 1;
  setFixedGlState();
  applySolidSelection();
  onReshape(640, 480);
}

void soak(long frames) {
  const auto start = std::chrono::steady_clock::now();
  long startResident = 0;
  const unsigned char keys[] = {'2', '3', '4', '5', '1', ' ', '\r', ' ', '\r'};
  // Once every solid and key has been through, the buffers have their size.
  const long settled = std::min(frames - 1, 5000L * 10);
  for (long frame = 0; frame < frames; ++frame) {
    if (frame % 5000 == 0) onKey(keys[frame / 5000 % 9], 0, 0);
    renderFrame();
    if (frame == settled) startResident = residentKilobytes();
  }
  const double seconds = secondsSince(start);
  const long endResident = residentKilobytes();  // before printing allocates
  std::printf("soak: %ld frames in %.1f s (%.1f µs a frame)\n", frames, seconds,
              seconds * 1e6 / static_cast<double>(frames));
  std::printf("soak: resident memory %ld kB after %ld frames, %ld kB after %ld\n",
              startResident, settled, endResident, frames);
  std::printf("soak: %lld GL calls, %d stack errors, %zu display lists left\n",
              recording().callCount, recording().stackErrors, recording().lists.size());
}

// The clock through the program's own renderFrame, with an empty renderer,
// frame by frame, until it no longer moves.
void followClock() {
  constexpr double framesPerSecond = 60.0;
  const SolidRenderer nothing = [] {};
  solidRenderer = nothing;
  animationClock = 0.0f;
  double thresholds[] = {0.01, 0.05};
  int next = 0;
  long frame = 0;
  for (;; ++frame) {
    const float before = animationClock;
    renderFrame();
    const double step = static_cast<double>(animationClock) - before;
    if (next < 2 && std::abs(step - 0.05) > thresholds[next] * 0.05) {
      std::printf("clock: the step is first %.4f (%+.1f %%, beyond %.0f %%) at t = %.0f, "
                  "frame %ld, %.1f hours at 60 frames a second\n",
                  step, (step / 0.05 - 1) * 100, thresholds[next] * 100, before, frame,
                  frame / framesPerSecond / 3600);
      ++next;
    }
    if (step == 0.0) break;
  }
  std::printf("clock: stops at t = %.0f, frame %ld, %.1f hours (%.1f days) at 60 frames a second\n",
              animationClock, frame, frame / framesPerSecond / 3600,
              frame / framesPerSecond / 86400);
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 1000000;
  startProgram();
  soak(frames);
  if (argc <= 2 || std::strcmp(argv[2], "--no-clock") != 0) followClock();
  return 0;
}
