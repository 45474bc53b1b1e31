// Preloaded into a program under test: when it dies of a fault, a backtrace
// of the thread that met it goes to standard error before the program ends
// as it would have, so that a rare crash leaves a trace in the test's
// output. Frames of shared libraries are named by library and offset
// (addr2line -e LIBRARY OFFSET names the line).
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int faults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void writeText(const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }

void reportFault(int signal) {
  writeText("plenara test: the program met ");
  writeText(strsignal(signal));
  writeText("; its stack:\n");
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  // Ends the program by the fault, as without this report.
  struct sigaction original = {};
  original.sa_handler = SIG_DFL;
  sigaction(signal, &original, nullptr);
  raise(signal);
}

[[gnu::constructor]] void installReport() {
  // backtrace loads what it needs on first use: not inside a handler.
  void* warmUp[1];
  backtrace(warmUp, 1);
  struct sigaction action = {};
  action.sa_handler = reportFault;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int fault : faults) sigaction(fault, &action, nullptr);
}

}  // namespace
