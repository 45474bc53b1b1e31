#include "platform/runtime.h"

#include <cstdlib>

// Section bounds provided by the linker; weak so that a program without
// hooks of one kind still links.
extern "C" {
extern const StartupHookEntry __start_plenara_startup_hooks[] [[gnu::weak]];
extern const StartupHookEntry __stop_plenara_startup_hooks[] [[gnu::weak]];
extern const ExitHookEntry __start_plenara_exit_hooks[] [[gnu::weak]];
extern const ExitHookEntry __stop_plenara_exit_hooks[] [[gnu::weak]];
}

namespace {

constexpr int maximumHooks = 64;

template <typename Entry>
int collectSorted(const Entry* first, const Entry* last, const Entry** sorted,
                  bool ascending) {
  int count = 0;
  for (const Entry* entry = first; entry < last && count < maximumHooks;
       ++entry) {
    // Insertion sort, stable, so hooks of equal priority keep link order.
    int position = count++;
    while (position > 0 &&
           (ascending ? sorted[position - 1]->priority > entry->priority
                      : sorted[position - 1]->priority < entry->priority)) {
      sorted[position] = sorted[position - 1];
      --position;
    }
    sorted[position] = entry;
  }
  return count;
}

void runExitHooks() {
  static bool exitHooksRan = false;
  if (exitHooksRan) return;
  exitHooksRan = true;

  const ExitHookEntry* sorted[maximumHooks];
  int count = collectSorted(__start_plenara_exit_hooks,
                            __stop_plenara_exit_hooks, sorted, false);
  for (int i = 0; i < count; ++i) sorted[i]->hook();
}

// Runs after the C++ runtime is ready and before main.
[[gnu::constructor]] void runStartupHooks() {
  std::atexit(runExitHooks);

  const StartupHookEntry* sorted[maximumHooks];
  int count = collectSorted(__start_plenara_startup_hooks,
                            __stop_plenara_startup_hooks, sorted, true);
  for (int i = 0; i < count; ++i) {
    if (sorted[i]->hook() != 0) std::exit(startupFailureStatus);
  }
}

}  // namespace
