// The demo natively on Wayland against X11 through Xwayland, on the same
// sway (headless, pixman): the time from the start to the first frame, the
// pace of the frames (timed at each swap by a preloaded eglSwapBuffers or
// glXSwapBuffers), the share of a core they take, and that share while the
// native window is on another workspace.
// Usage: plenara_wayland_pace_bench PROGRAM SWAP_LOG_PRELOAD [SECONDS]
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/swap_pace.h"
#include "harness/files.h"
#include "harness/process_time.h"
#include "harness/sway_session.h"
#include "harness/wait_until.h"
#include "harness/x_session.h"
#include "plenara_identity.h"

namespace {

void pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
}

// Runs the program once and prints its row of the table. The preloaded library logs the swaps, the
// log tells when the first frame came, and the pace is taken from the swaps of a later, settled
// span.
void measure(const SwaySession& sway, const std::string& program, const std::string& preload, double seconds,
             bool native) {
  const std::string log = makeTemporaryFolder("wayland-pace") + "/swaps";
  std::vector<std::string> environment = {"LD_PRELOAD=" + preload, "SWAP_LOG=" + log};
  environment.push_back(native ? "PLENARA_WINDOW_SYSTEM=wayland" : "PLENARA_WINDOW_SYSTEM=x11");
  if (native) environment.push_back(sway.clientEnvironment().front());
  // Taken before the program starts, and on the clock the swaps are logged with, so that the two
  // can be subtracted.
  const long long started = monotonicNow();
  RunningProgram run(std::vector<std::string>{program}, native ? std::string() : sway.xDisplay(), environment);
  // A log that does not exist yet reads as empty, so this also waits for the program to create it.
  if (!waitUntil([&] { return !swapTimes(log).empty(); }, 60.0))
    return void(std::fprintf(stderr, "no frame: %s\n", run.standardError().c_str()));
  // The logged time of the first swap is used, not the time the wait noticed it, so the polling
  // adds nothing to the figure.
  const double startMs = static_cast<double>(swapTimes(log).front() - started) / 1e6;
  pause(1.0);
  const long long from = monotonicNow();
  const long ticks = cpuTicks(run.pid());
  pause(seconds);
  const long long to = monotonicNow();
  // Ticks over ticks per second give processor seconds. At 100 ticks a second, 50 ticks in a span
  // of 10 s are 0.05 of a core, printed as 5 %.
  const double share =
      static_cast<double>(cpuTicks(run.pid()) - ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  const Pace pace = paceBetween(swapTimes(log), from, to, share);
  std::printf("| %s | %.0f | %.2f | %.2f | %.2f | %.2f | %.2f | %.0f %% |\n", native ? "native" : "Xwayland",
              startMs, pace.framesPerSecond, pace.medianMs, pace.minimumMs, pace.maximumMs, pace.deviationMs,
              100 * pace.coreShare);
  // The app_id criterion finds native Wayland windows, so only that run can be moved this way. The
  // line printed here ends the table, which is why main measures the native window last.
  if (native) {
    sway.command("[app_id=\"" + std::string(plenaraApplicationId) + "\"] move container to workspace 9");
    pause(1.0);
    std::printf("\non another workspace: %.2f %% of a core over %.0f s\n",
                100 * shareOfACoreOver(run.pid(), seconds), seconds);
  }
  run.signal(SIGTERM);
  run.waitForExit(10.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    return std::fprintf(stderr, "usage: plenara_wayland_pace_bench PROGRAM SWAP_LOG_PRELOAD [SECONDS]\n"), 2;
  // Written out line by line, so that each row shows as soon as it is measured, even through a
  // pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const double seconds = argc > 3 ? std::atof(argv[3]) : 10.0;
  SwayOptions options;
  // sway knows a native window by its app_id and an Xwayland one by its class, so both are named
  // for the two runs.
  options.floatingAppId = plenaraApplicationId;
  options.floatingClass = plenaraWindowClass;
  options.xwayland = true;
  const SwaySession sway(options);
  if (!sway.running()) return std::fprintf(stderr, "no sway: %s\n", sway.failure().c_str()), 1;
  std::printf("the first solid for %.0f s in a 640 x 480 window on sway (headless, pixman), after a second\n\n"
              "| window | start to first frame (ms) | frames/s | interval median (ms) | min | max | standard deviation "
              "| share of a core |\n|---|---|---|---|---|---|---|---|\n",
              seconds);
  measure(sway, argv[1], argv[2], seconds, false);
  measure(sway, argv[1], argv[2], seconds, true);
  return 0;
}
