// A program with start-up and exit hooks of several priorities, declared
// out of order; each prints its name. With the argument "fail" the hook of
// priority 40 reports failure; with "exit" main calls exit(3).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/runtime.h"

namespace {

bool failStart = false;

int startAt70() { return std::puts("start 70"), 0; }
int startAtMinus5() { return std::puts("start -5"), 0; }
int startAt40() {
  std::puts("start 40");
  return failStart ? 1 : 0;
}
int startAt68() { return std::puts("start 68"), 0; }

void exitAtMinus69() { std::puts("exit -69"); }
void exitAtMinus1() { std::puts("exit -1"); }
void exitAtMinus30() { std::puts("exit -30"); }

// Runs before the runtime's hooks, so that "fail" is known in time. The
// runtime reads the command line the same way on Windows.
#ifdef _WIN32
[[gnu::constructor(101)]] void readArguments() {
  for (int i = 1; i < __argc; ++i)
    if (std::strcmp(__argv[i], "fail") == 0) failStart = true;
}
#else
[[gnu::constructor(101)]] void readArguments() {
  FILE* commandLine = std::fopen("/proc/self/cmdline", "r");
  char text[256] = {};
  std::size_t length = commandLine ? std::fread(text, 1, sizeof text - 1, commandLine) : 0;
  if (commandLine) std::fclose(commandLine);
  for (std::size_t i = 0; i < length; i += std::strlen(text + i) + 1)
    if (std::strcmp(text + i, "fail") == 0) failStart = true;
}
#endif

}  // namespace

PLATFORM_STARTUP_HOOK(startAt70, 70);
PLATFORM_STARTUP_HOOK(startAtMinus5, -5);
PLATFORM_STARTUP_HOOK(startAt40, 40);
PLATFORM_STARTUP_HOOK(startAt68, 68);
PLATFORM_EXIT_HOOK(exitAtMinus69, -69);
PLATFORM_EXIT_HOOK(exitAtMinus1, -1);
PLATFORM_EXIT_HOOK(exitAtMinus30, -30);

int main(int argc, char** argv) {
  std::puts("main");
  if (argc > 1 && std::strcmp(argv[1], "exit") == 0) std::exit(3);
  return 0;
}
