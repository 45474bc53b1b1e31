#include "platform/runtime/runtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

// Section bounds provided by the linker; weak so that a program without
// hooks of one kind still links.
extern "C" {
[[gnu::weak]] extern const StartupHookEntry __start_plenara_startup_hooks[];
[[gnu::weak]] extern const StartupHookEntry __stop_plenara_startup_hooks[];
[[gnu::weak]] extern const ExitHookEntry __start_plenara_exit_hooks[];
[[gnu::weak]] extern const ExitHookEntry __stop_plenara_exit_hooks[];
}

namespace {

// The entries of one section in the order they run. The sort is stable, so
// hooks of equal priority keep their link order.
template <typename Entry, typename Before>
std::vector<const Entry*> inRunningOrder(const Entry* first, const Entry* last, Before before) {
  std::vector<const Entry*> entries;
  for (const Entry* entry = first; entry != nullptr && entry < last; ++entry)
    entries.push_back(entry);
  std::stable_sort(entries.begin(), entries.end(), before);
  return entries;
}

CommandLine commandLine;
bool closedAtStart[3] = {};

void runExitHooks() {
  static bool exitHooksRan = false;
  if (exitHooksRan) return;
  exitHooksRan = true;

  const auto higherFirst = [](const ExitHookEntry* a, const ExitHookEntry* b) {
    return a->priority > b->priority;
  };
  for (const ExitHookEntry* entry :
       inRunningOrder(__start_plenara_exit_hooks, __stop_plenara_exit_hooks, higherFirst))
    entry->hook();
}

// Runs before the rest of the program's start-up code. A descriptor 0, 1 or
// 2 left closed by whoever started us would be handed to the first file or
// connection opened, and text meant for the stream would go into it; so each
// closed one is opened on /dev/null. Standard output may be a pipe nobody
// reads: a write to it then fails with EPIPE instead of ending the program.
[[gnu::constructor(101)]] void prepareStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    closedAtStart[fd] = true;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

void runStartupHooks();

// Runs after the C++ runtime is ready and before main. glibc passes
// constructors the arguments it passes main; a web page's constructors get
// none.
#ifndef __EMSCRIPTEN__
[[gnu::constructor]] void startWithCommandLine(int argc, char** argv, char**) {
  commandLine = {argc, argv};
  runStartupHooks();
}
#else
[[gnu::constructor]] void startWithoutCommandLine() { runStartupHooks(); }
#endif

void runStartupHooks() {
  std::atexit(runExitHooks);

  const auto lowerFirst = [](const StartupHookEntry* a, const StartupHookEntry* b) {
    return a->priority < b->priority;
  };
  for (const StartupHookEntry* entry :
       inRunningOrder(__start_plenara_startup_hooks, __stop_plenara_startup_hooks, lowerFirst)) {
    if (entry->hook() != 0) std::exit(startupFailureStatus);
  }
}

}  // namespace

const CommandLine& programCommandLine() { return commandLine; }

bool standardDescriptorWasClosed(int fd) { return fd >= STDIN_FILENO && fd <= STDERR_FILENO && closedAtStart[fd]; }
