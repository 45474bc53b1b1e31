// Loadable modules that look like libraries and are not, each built with
// one of these defined:
//   DATA_ENTRY        the entry point's name on an array of ints
//   GARBAGE_NAME      a header whose name points nowhere
//   UNDEFINED_SYMBOL  a function the loader cannot find
//   HANGS             a constructor that never returns
//   IGNORES_THE_ALARM a constructor that sets SIGALRM to be ignored, then
//                     never returns
//   BLOCKS_THE_ALARM  a constructor that blocks SIGALRM, then never returns
//   OVERFLOWS         a constructor that recurses until its stack runs out
//   EXITS             a constructor that calls exit(3)
//   FORKS             a constructor that starts a helper process and
//                     returns at once; the helper lingers. Its header says
//                     version 49.
//   STARTS_A_THREAD   a constructor that starts a thread, which runs on in
//                     the module's code, and returns once it runs; its
//                     header says version 49.
// Every constructor notes its run as "constructor PID" in the descriptor
// whose number TINYGL_TEST_NOTES_FD holds, and the helper as "helper PID".
// The helper lingers until the descriptor TINYGL_TEST_LINGER_FD names ends
// (at most a minute).
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/libraries/library.h"

namespace {

int descriptorIn(const char* variable) {
  const char* number = std::getenv(variable);
  return number != nullptr ? std::atoi(number) : -1;
}

// Written with snprintf: std::to_string would give the module a unique
// symbol (its table of digits), and the loader never unloads a module that
// has one. These modules unload as a library written in C does.
void note(const char* what) {
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%s %d\n", what, static_cast<int>(getpid()));
  const int notes = descriptorIn("TINYGL_TEST_NOTES_FD");
  if (notes >= 0 && length > 0) (void)!write(notes, line, static_cast<std::size_t>(length));
}

// Before the constructors of each kind below.
[[gnu::constructor(101)]] void noteTheRun() { note("constructor"); }

}  // namespace

#if defined(DATA_ENTRY)
extern "C" [[gnu::visibility("default")]] const int plenaraLibraryHeader[4] = {1, 2, 3, 4};
#elif defined(GARBAGE_NAME)
namespace {
const LibraryHeader header = {libraryMagic, reinterpret_cast<const char*>(0x10), 99, &header};
}
extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() { return &header; }
#elif defined(UNDEFINED_SYMBOL)
extern "C" int plenaraFunctionNobodyDefines();
extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() {
  static const LibraryHeader header = {libraryMagic, "tinygl.library", plenaraFunctionNobodyDefines(), &header};
  return &header;
}
#elif defined(HANGS) || defined(IGNORES_THE_ALARM) || defined(BLOCKS_THE_ALARM) || defined(OVERFLOWS) || \
    defined(EXITS)
namespace {
#if defined(HANGS)
[[gnu::constructor]] void neverReturn() {
  for (;;) pause();
}
#elif defined(IGNORES_THE_ALARM)
[[gnu::constructor]] void ignoreTheAlarmAndNeverReturn() {
  signal(SIGALRM, SIG_IGN);
  for (;;) pause();
}
#elif defined(BLOCKS_THE_ALARM)
[[gnu::constructor]] void blockTheAlarmAndNeverReturn() {
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
  for (;;) pause();
}
#elif defined(OVERFLOWS)
int deeper(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth < 1 << 30) deeper(depth + 1);
  return frame[0];
}
[[gnu::constructor]] void overflow() { deeper(0); }
#else
[[gnu::constructor]] void endTheProcess() { std::exit(3); }
#endif
}  // namespace
extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() { return nullptr; }
#elif defined(FORKS)
namespace {
void lingerUntilLetGo() {
  pollfd letGo = {descriptorIn("TINYGL_TEST_LINGER_FD"), POLLIN, 0};
  if (letGo.fd >= 0) poll(&letGo, 1, 60'000);
}

// As a daemon's helper would: the standard streams let go, every other
// descriptor kept.
[[gnu::constructor]] void startAHelper() {
  int started[2];
  if (pipe(started) != 0) return;
  if (fork() == 0) {
    const int nowhere = open("/dev/null", O_RDWR);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) dup2(nowhere, fd);
    note("helper");
    close(started[1]);
    lingerUntilLetGo();
    _exit(0);
  }
  // Returns once the helper has noted itself, or at once when there is none.
  close(started[1]);
  char nothing;
  (void)!read(started[0], &nothing, 1);
  close(started[0]);
}

const LibraryHeader header = {libraryMagic, "tinygl.library", 49, &header};
}  // namespace
extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() { return &header; }
#elif defined(STARTS_A_THREAD)
namespace {
std::atomic<bool> threadRuns = false;

// Never returns: its every instruction is the module's.
void* runOnInTheModule(void*) {
  threadRuns = true;
  volatile unsigned long turns = 0;
  for (;;) turns = turns + 1;
}

[[gnu::constructor]] void startAThread() {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, runOnInTheModule, nullptr) != 0) return;
  pthread_detach(thread);
  while (!threadRuns) sched_yield();
}

const LibraryHeader header = {libraryMagic, "tinygl.library", 49, &header};
}  // namespace
extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() { return &header; }
#endif
