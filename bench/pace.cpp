// The demo's pace as a user sees it: the real program in a virtual display,
// each solid for ten seconds, the frames timed at every swap (a preloaded
// glXSwapBuffers writes the time) and the processor time read from /proc.
// Then the same with vblank_mode=0, which lifts the pace.
// Usage: plenara_pace_bench PROGRAM SWAP_LOG_PRELOAD [SECONDS]
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "app/solid_table.h"
#include "bench/swap_pace.h"
#include "harness/files.h"
#include "harness/process_time.h"
#include "harness/statistics.h"
#include "harness/x_session.h"
#include "plenara_identity.h"

namespace {

void pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
}

void measure(const std::string& program, const std::string& preload, double seconds, bool lifted) {
  const std::string log = makeTemporaryFolder("pace") + "/swaps";
  std::vector<std::string> environment = {"LD_PRELOAD=" + preload, "SWAP_LOG=" + log};
  if (lifted) environment.push_back("vblank_mode=0");
  VirtualDisplay display;
  RunningProgram run(program, display, environment);
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  if (window == 0) return void(std::fprintf(stderr, "no window: %s\n", run.standardError().c_str()));
  std::printf("\n%s\n\n| solid | frames/s | interval median (ms) | min | max | standard deviation | share of a core |\n"
              "|---|---|---|---|---|---|---|\n",
              lifted ? "vblank_mode=0 (unpaced)" : "paced");
  for (int solid = 1; solid <= solidCount; ++solid) {
    client.pressKey(window, static_cast<unsigned char>(solidTable[solid - 1].key));  // its keysym is its code
    pause(1.0);
    const long long from = monotonicNow();
    const long ticks = cpuTicks(run.pid());
    pause(seconds);
    const long long to = monotonicNow();
    const double share = static_cast<double>(cpuTicks(run.pid()) - ticks) /
                         static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    const Pace pace = paceBetween(swapTimes(log), from, to, share);
    std::printf("| %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.0f %% |\n", solid, pace.framesPerSecond,
                pace.medianMs, pace.minimumMs, pace.maximumMs, pace.deviationMs, 100 * pace.coreShare);
  }
  client.pressKey(window, XK_Escape);
  run.waitForExit(10.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::fprintf(stderr, "usage: plenara_pace_bench PROGRAM SWAP_LOG_PRELOAD [SECONDS]\n"), 2;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const double seconds = argc > 3 ? std::atof(argv[3]) : 10.0;
  std::printf("each solid for %.0f s in a 640 x 480 window of Xvfb, after a second to settle\n", seconds);
  measure(argv[1], argv[2], seconds, false);
  measure(argv[1], argv[2], seconds, true);
  return 0;
}
