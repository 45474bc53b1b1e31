#include "platform/runtime.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Section bounds provided by the linker; weak so that a program without
// hooks of one kind still links.
extern "C" {
extern const StartupHookEntry __start_plenara_startup_hooks[] [[gnu::weak]];
extern const StartupHookEntry __stop_plenara_startup_hooks[] [[gnu::weak]];
extern const ExitHookEntry __start_plenara_exit_hooks[] [[gnu::weak]];
extern const ExitHookEntry __stop_plenara_exit_hooks[] [[gnu::weak]];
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

// Runs after the C++ runtime is ready and before main.
[[gnu::constructor]] void runStartupHooks() {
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
