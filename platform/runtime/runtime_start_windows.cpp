// The start on Windows: the hook tables are the parts of a section between
// two markers, and the command line is the one the C runtime parsed for main,
// since MinGW's runtime calls constructors without arguments.
#include <fcntl.h>
#include <io.h>

#include <cstdlib>

#include "platform/runtime/runtime_start.h"

namespace {

[[gnu::used, gnu::section("plenara_startup_hooks$a")]] const StartupHookEntry startupHooksBegin = {0, nullptr};
[[gnu::used, gnu::section("plenara_startup_hooks$z")]] const StartupHookEntry startupHooksEnd = {0, nullptr};
[[gnu::used, gnu::section("plenara_exit_hooks$a")]] const ExitHookEntry exitHooksBegin = {0, nullptr};
[[gnu::used, gnu::section("plenara_exit_hooks$z")]] const ExitHookEntry exitHooksEnd = {0, nullptr};

}  // namespace

HookTable<StartupHookEntry> linkedStartupHooks() { return {&startupHooksBegin + 1, &startupHooksEnd}; }

HookTable<ExitHookEntry> linkedExitHooks() { return {&exitHooksBegin + 1, &exitHooksEnd}; }

namespace {

// Runs before the rest of the program's start-up code. A program started
// without one of the standard streams (from a service, say, or with one
// closed) would lose what it writes there, or hand the descriptor to the
// first file it opens: each missing one is opened on NUL. Windows raises no
// signal for a pipe nobody reads; the write fails.
[[gnu::constructor(101)]] void prepareStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) >= 0) continue;
    noteStandardDescriptorClosed(fd);
    const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (opened >= 0 && opened != fd) {
      _dup2(opened, fd);
      _close(opened);
    }
  }
}

// Runs after the C++ runtime is ready and before main, with the arguments
// the C runtime parsed from the process's command line for main.
[[gnu::constructor]] void startWithCommandLine() { startProgram({__argc, __argv}); }

}  // namespace
