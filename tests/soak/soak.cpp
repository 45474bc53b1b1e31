// A long run of the program's own frame loop. First a million frames over
// every solid through the recording library, with keys every 5000 frames;
// then the animation clock followed through renderFrame for 20 million
// frames (93 hours at 60 frames a second) through the do-nothing library.
// It ends with status 1, after saying why, when any of these happens:
// - a pop of an empty stack or a push past GL's limit;
// - a display list left over;
// - resident memory growing by more than a small bound after warm-up;
// - a NaN or an infinity reaching GL;
// - a step of the clock, other than its step back, more than 1 % away from
//   0.05, or no step at all;
// - the clock outside [12784, 16384) after its first step back.
// Usage: plenara_soak [FRAMES [CLOCK_FRAMES]]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/frame_loop.h"
#include "app/keys.h"
#include "app/selection.h"
#include "app/startup.h"
#include "gl/binding.h"
#include "platform/tinygl/do_nothing_library.h"
#include "tests/recording/recording_library.h"

namespace {

constexpr long residentGrowthBoundKilobytes = 512;
constexpr double framesPerSecond = 60.0;

int failures = 0;

void check(bool holds, const char* what) {
  if (holds) return;
  std::printf("soak: FAILED: %s\n", what);
  ++failures;
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double hoursAt60(long frame) { return static_cast<double>(frame) / framesPerSecond / 3600.0; }

// The program's own start-up, then the reshape its main loop would give.
// The do-nothing library makes no window; the frames go on without one.
void startProgram(Library* library) {
  useGlLibrary(library);
  openDemoWindow();
  prepareDemo();
  onReshape(640, 480);
}

void soakFrames(long frames) {
  nextRecordingOptions.keepCalls = false;
  nextRecordingOptions.keepPrimitives = false;
  startProgram(recordingLibrary());
  const auto start = std::chrono::steady_clock::now();
  const unsigned char keys[] = {'2', '3', '4', '5', '1', ' ', '\r', ' ', '\r'};
  // Once every solid and key has been through, the buffers have their size.
  const long settled = std::min(frames - 1, 5000L * 10);
  long settledResident = 0;
  for (long frame = 0; frame < frames; ++frame) {
    if (frame % 5000 == 0) onKey(keys[frame / 5000 % 9], 0, 0);
    renderFrame();
    if (frame == settled) settledResident = residentKilobytes();
  }
  const double seconds = secondsSince(start);
  const long endResident = residentKilobytes();  // before printing allocates
  std::printf("soak: %ld frames in %.1f s (%.1f µs a frame)\n", frames, seconds,
              seconds * 1e6 / static_cast<double>(frames));
  std::printf("soak: resident memory %ld kB after %ld frames, %ld kB after %ld\n", settledResident,
              settled, endResident, frames);
  const GlContextState& gl = recording();
  std::printf("soak: %lld GL calls, %d stack errors, %zu display lists left, %lld calls with a "
              "NaN or an infinity\n",
              gl.callCount, gl.stackErrors, gl.lists.size(), gl.nonFiniteCalls);
  check(gl.stackErrors == 0, "the matrix stack was popped empty or pushed past its limit");
  check(gl.lists.empty(), "display lists were left over");
  check(gl.nonFiniteCalls == 0, "a NaN or an infinity reached GL");
  check(endResident - settledResident <= residentGrowthBoundKilobytes,
        "resident memory grew after warm-up");
  static_cast<const TinyglFunctions*>(recordingLibraryHeader.interface)->destroyGlContext(glContext);
  glContext = nullptr;
}

// The clock through the program's own renderFrame, with an empty renderer.
void followClock(long frames) {
  startProgram(doNothingLibrary());
  solidRenderer = [] {};
  animationClock = 0.0f;
  long firstStepBack = -1;
  long stepBacks = 0;
  long strayingSteps = 0;
  long standstills = 0;
  long outside = 0;
  double largestBefore = 0.0;
  double largestAfter = 0.0;
  for (long frame = 0; frame < frames; ++frame) {
    const float before = animationClock;
    renderFrame();
    const double step = static_cast<double>(animationClock) - static_cast<double>(before);
    if (step < 0) {
      ++stepBacks;
      if (firstStepBack < 0) {
        firstStepBack = frame;
        std::printf("clock: first step back after frame %ld (%.2f hours at 60 frames a second), "
                    "from %.4f to %.4f\n",
                    frame, hoursAt60(frame), static_cast<double>(before),
                    static_cast<double>(animationClock));
      }
      continue;
    }
    const double deviation = std::abs(step / 0.05 - 1.0);
    double& largest = firstStepBack < 0 ? largestBefore : largestAfter;
    largest = std::max(largest, deviation);
    strayingSteps += deviation > 0.01;
    standstills += step == 0.0;
    outside += firstStepBack >= 0 && !(animationClock >= 12784.0f && animationClock < 16384.0f);
  }
  std::printf("clock: %ld frames (%.1f hours at 60 frames a second), %ld step backs, the last "
              "clock %.4f\n",
              frames, hoursAt60(frames), stepBacks, static_cast<double>(animationClock));
  std::printf("clock: the step's largest deviation from 0.05 is %.2f %% before the first step "
              "back and %.2f %% after\n",
              100 * largestBefore, 100 * largestAfter);
  check(strayingSteps == 0, "a step strayed more than 1 % from 0.05");
  check(standstills == 0, "the clock stood still");
  check(outside == 0, "the clock left [12784, 16384) after its first step back");
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 1000000;
  const long clockFrames = argc > 2 ? std::atol(argv[2]) : 20000000;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (frames > 0) soakFrames(frames);
  if (clockFrames > 0) followClock(clockFrames);
  std::printf("soak: %s\n", failures == 0 ? "passed" : "FAILED");
  return failures == 0 ? 0 : 1;
}
