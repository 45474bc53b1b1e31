// Start-up: the time from exec to the first frame on screen, for the
// program and for a minimal program on Xlib and EGL that shows the same
// window; and the program's peak memory once it runs.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "harness/statistics.h"
#include "harness/x_session.h"
#include "plenara_identity.h"

namespace {

constexpr int runs = 15;

long statusField(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  return -1;
}

struct StartUp {
  double milliseconds;
  long peakKilobytes;
};

// Milliseconds from the fork that starts `binary` to the first picture of
// its window that is not black.
StartUp timeToFirstFrame(const std::string& binary, const VirtualDisplay& display, XClient& client) {
  const auto start = std::chrono::steady_clock::now();
  RunningProgram program(binary, display);
  unsigned long window = 0;
  waitUntil(
      [&] {
        if (window == 0) {
          for (unsigned long candidate : client.topLevelWindows())
            if (client.title(candidate) == plenaraTitle && client.geometry(candidate).mapped)
              window = candidate;
          if (window == 0) return false;
        }
        return litPixels(client.capture(window)) > 0;
      },
      60.0);
  const double elapsed =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const long peak = statusField(program.pid(), "VmHWM:");
  client.pressKey(window, XK_Escape);
  program.waitForExit(10.0);
  return {elapsed, peak};
}


}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return std::fprintf(stderr, "usage: plenara_startup_bench PROGRAM MINIMAL\n"), 1;
  VirtualDisplay display;
  XClient client(display);
  if (!client.connected()) return std::fprintf(stderr, "Xvfb did not start\n"), 1;
  std::vector<double> program;
  std::vector<double> minimal;
  std::vector<double> peaks;
  for (int run = 0; run < runs; ++run) {
    const StartUp started = timeToFirstFrame(argv[1], display, client);
    program.push_back(started.milliseconds);
    peaks.push_back(static_cast<double>(started.peakKilobytes));
    minimal.push_back(timeToFirstFrame(argv[2], display, client).milliseconds);
  }
  std::printf("median of %d runs, alternating\n", runs);
  std::printf("exec to first frame: program %.1f ms, minimal Xlib and EGL window %.1f ms\n",
              median(program), median(minimal));
  std::printf("peak resident memory of the running program: %.0f kB\n", median(peaks));
  return 0;
}
