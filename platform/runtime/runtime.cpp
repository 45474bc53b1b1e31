#include "platform/runtime/runtime.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/runtime/runtime_start.h"

namespace {

// The entries of one table in the order they run. The sort is stable, so
// hooks of equal priority keep their link order.
template <typename Entry, typename Before>
std::vector<const Entry*> inRunningOrder(const HookTable<Entry>& table, Before before) {
  std::vector<const Entry*> entries;
  for (const Entry* entry = table.first; entry != nullptr && entry < table.last; ++entry)
    if (entry->hook != nullptr) entries.push_back(entry);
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
  for (const ExitHookEntry* entry : inRunningOrder(linkedExitHooks(), higherFirst)) entry->hook();
}

}  // namespace

void startProgram(const CommandLine& given) {
  commandLine = given;
  std::atexit(runExitHooks);

  const auto lowerFirst = [](const StartupHookEntry* a, const StartupHookEntry* b) {
    return a->priority < b->priority;
  };
  for (const StartupHookEntry* entry : inRunningOrder(linkedStartupHooks(), lowerFirst)) {
    if (entry->hook() != 0) std::exit(startupFailureStatus);
  }
}

const CommandLine& programCommandLine() { return commandLine; }

void noteStandardDescriptorClosed(int fd) {
  if (fd >= 0 && fd <= 2) closedAtStart[fd] = true;
}

bool standardDescriptorWasClosed(int fd) { return fd >= 0 && fd <= 2 && closedAtStart[fd]; }
