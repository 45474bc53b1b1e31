// The start on Linux and in a web page: the hook tables are ELF (or wasm)
// sections whose bounds the linker names, and glibc hands constructors the
// arguments it hands main.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/runtime/runtime_start.h"

// Section bounds provided by the linker; weak so that a program without
// hooks of one kind still links.
extern "C" {
[[gnu::weak]] extern const StartupHookEntry __start_plenara_startup_hooks[];
[[gnu::weak]] extern const StartupHookEntry __stop_plenara_startup_hooks[];
[[gnu::weak]] extern const ExitHookEntry __start_plenara_exit_hooks[];
[[gnu::weak]] extern const ExitHookEntry __stop_plenara_exit_hooks[];
}

HookTable<StartupHookEntry> linkedStartupHooks() {
  return {__start_plenara_startup_hooks, __stop_plenara_startup_hooks};
}

HookTable<ExitHookEntry> linkedExitHooks() { return {__start_plenara_exit_hooks, __stop_plenara_exit_hooks}; }

namespace {

// Runs before the rest of the program's start-up code. A descriptor 0, 1 or
// 2 left closed by whoever started us would be handed to the first file or
// connection opened, and text meant for the stream would go into it; so each
// closed one is opened on /dev/null. Standard output may be a pipe nobody
// reads: a write to it then fails with EPIPE instead of ending the program.
[[gnu::constructor(101)]] void prepareStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    noteStandardDescriptorClosed(fd);
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

// Runs after the C++ runtime is ready and before main. glibc passes
// constructors the arguments it passes main; a web page's constructors get
// none.
#ifndef __EMSCRIPTEN__
[[gnu::constructor]] void startWithCommandLine(int argc, char** argv, char**) { startProgram({argc, argv}); }
#else
[[gnu::constructor]] void startWithoutCommandLine() { startProgram({}); }
#endif

}  // namespace
