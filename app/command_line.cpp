#include "app/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/usage.h"
#include "platform/policy/printable_text.h"
#include "platform/runtime/runtime.h"

namespace {

bool isHelp(const char* argument) {
  return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

bool isVersion(const char* argument) { return std::strcmp(argument, "--version") == 0; }

// A lone "-" is not an option, so it is refused as an unexpected argument.
bool isOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

[[noreturn]] void refuse(const char* argument) {
  const std::string shown = printableText(argument);
  if (isOption(argument))
    std::fprintf(stderr, "plenara: unknown option '%s' (try --help)\n", shown.c_str());
  else
    std::fprintf(stderr, "plenara: unexpected argument '%s' (the demo takes none; try --help)\n", shown.c_str());
  std::exit(2);
}

// The answer must have reached standard output: a full disk, a closed pipe
// or a standard output closed from the start (the /dev/null standing in for
// it takes the words and shows them to nobody) is an error, as GNU programs
// report it, not a success.
[[noreturn]] void exitWrittenOut() {
  const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(stdout) == 0;
  const int closeError = errno;
  const bool wasOpen = !standardDescriptorWasClosed(STDOUT_FILENO);
  if (wasOpen && flushed && closed) std::exit(0);
  std::fprintf(stderr, "plenara: could not write to standard output: %s\n",
               std::strerror(!wasOpen ? EBADF : !flushed ? flushError : closeError));
  std::exit(1);
}

int answerProgramCommandLine() {
  const CommandLine& commandLine = programCommandLine();
  answerCommandLine(commandLine.count, commandLine.arguments);
  return 0;
}

}  // namespace

void answerCommandLine(int argc, char** argv) {
  if (argc <= 1) return;
  for (int i = 1; i < argc; ++i) {
    // "--help --bogus" therefore ends with status 2 and prints no help.
    if (!isHelp(argv[i]) && !isVersion(argv[i])) refuse(argv[i]);
  }
  // The first argument decides: "--version --help" prints the version alone.
  if (isHelp(argv[1])) {
    printUsage();
    printCommandLineHelp();
  } else {
    printVersion();
  }
  exitWrittenOut();
}

PLATFORM_STARTUP_HOOK(answerProgramCommandLine, answerCommandLinePriority);
