#include "platform/libraries/guarded_load.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/libraries/library_header.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int fatalSignalCount = static_cast<int>(std::size(fatalSignals));
constexpr int timeUpSignal = SIGALRM;  // the time limit's, only where no watchdog thread can be made
constexpr std::size_t watchdogStackBytes = 256 * 1024;

// The time limit is kept by a thread of the program's own, which the
// library's code cannot switch off as it could a signal (by ignoring or
// blocking SIGALRM): it waits for the loading to finish until the deadline,
// and if it has not, writes the line and ends the program.
struct Watchdog {
  pthread_t thread;
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t finished;
  bool loadingFinished = false;
  timespec deadline;
  bool running = false;
};

// What the handlers and the watchdog read, all made before the guard goes
// up: they only write their line and end the program. Made on first use,
// since the program's start-up hooks run before its static objects are made.
struct LoadGuard {
  bool up = false;
  std::string crashLines[fatalSignalCount];
  std::string timeUpLine;
  const std::function<std::string(const std::string&)>* lineFor = nullptr;
  struct sigaction previousFatal[fatalSignalCount];
  struct sigaction previousTimeUp;
  bool timeUpActionSet = false;
  sigset_t previousMask;
  stack_t previousStack;
  bool stackSet = false;
  Watchdog watchdog;
  timer_t timer;
  bool timerSet = false;
};

LoadGuard& guard() {
  static LoadGuard loadGuard;
  return loadGuard;
}

// The handlers' own stack, so that a constructor that overflows the
// program's still ends with its line.
alignas(16) char handlerStack[64 * 1024];

void writeAll(const std::string& line) {
  for (std::size_t written = 0; written < line.size();) {
    const ssize_t wrote = write(STDERR_FILENO, line.data() + written, line.size() - written);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    written += static_cast<std::size_t>(wrote);
  }
}

// Whoever comes first (a handler, the watchdog) writes its line and ends
// the program; any other waits for that end, so that one line is written
// whole. Lock-free, as a signal handler needs.
std::atomic<bool> ending = false;

[[noreturn]] void endWith(const std::string& line) {
  if (ending.exchange(true))
    for (;;) pause();
  writeAll(line);
  _exit(startupFailureStatus);
}

void onFatalSignal(int signal, siginfo_t*, void*) {
  for (int i = 0; i < fatalSignalCount; ++i)
    if (fatalSignals[i] == signal) endWith(guard().crashLines[i]);
  _exit(startupFailureStatus);
}

void onTimeUp(int, siginfo_t* info, void*) {
  if (info->si_code == SI_TIMER) endWith(guard().timeUpLine);
  // Someone else's SIGALRM does what it would have done without the guard.
  const int savedErrno = errno;
  if (guard().previousTimeUp.sa_handler != SIG_IGN) {
    sigaction(timeUpSignal, &guard().previousTimeUp, nullptr);
    raise(timeUpSignal);
  }
  errno = savedErrno;
}

// Runs before the exit hooks, which would end the program without a word.
// Not a signal handler: the line, which names the status, is made here.
void onExitWhileLoading(int status, void*) {
  if (!guard().up) return;
  guard().up = false;
  endWith((*guard().lineFor)("ended its process while loading (status " + std::to_string(status) + ")"));
}

void* watchTheLoading(void*) {
  Watchdog& watchdog = guard().watchdog;
  pthread_mutex_lock(&watchdog.lock);
  while (!watchdog.loadingFinished)
    if (pthread_cond_timedwait(&watchdog.finished, &watchdog.lock, &watchdog.deadline) == ETIMEDOUT &&
        !watchdog.loadingFinished)
      endWith(guard().timeUpLine);
  pthread_mutex_unlock(&watchdog.lock);
  return nullptr;
}

// The watchdog, started with every signal blocked, so that no handler of
// the library's ever runs on it; false where no thread can be made.
bool startWatchdog() {
  Watchdog& watchdog = guard().watchdog;
  watchdog.loadingFinished = false;
  pthread_condattr_t onTheMonotonicClock;
  pthread_condattr_init(&onTheMonotonicClock);
  pthread_condattr_setclock(&onTheMonotonicClock, CLOCK_MONOTONIC);
  pthread_cond_init(&watchdog.finished, &onTheMonotonicClock);
  pthread_condattr_destroy(&onTheMonotonicClock);
  clock_gettime(CLOCK_MONOTONIC, &watchdog.deadline);
  watchdog.deadline.tv_sec += loadingTimeLimitSeconds;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, watchdogStackBytes);
  sigset_t every, before;
  sigfillset(&every);
  pthread_sigmask(SIG_SETMASK, &every, &before);
  watchdog.running = pthread_create(&watchdog.thread, &attributes, watchTheLoading, nullptr) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  pthread_attr_destroy(&attributes);
  if (!watchdog.running) pthread_cond_destroy(&watchdog.finished);
  return watchdog.running;
}

void stopWatchdog() {
  Watchdog& watchdog = guard().watchdog;
  if (!watchdog.running) return;
  pthread_mutex_lock(&watchdog.lock);
  watchdog.loadingFinished = true;
  pthread_cond_signal(&watchdog.finished);
  pthread_mutex_unlock(&watchdog.lock);
  pthread_join(watchdog.thread, nullptr);
  pthread_cond_destroy(&watchdog.finished);
  watchdog.running = false;
}

// Where no thread can be made (a sandbox, a limit of processes), the time
// limit falls back on a timer's signal, which the library's code could
// hold back.
void armTimeUpSignal() {
  struct sigaction action = {};
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigfillset(&action.sa_mask);
  action.sa_sigaction = onTimeUp;
  guard().timeUpActionSet = sigaction(timeUpSignal, &action, &guard().previousTimeUp) == 0;
  sigset_t timeUp;
  sigemptyset(&timeUp);
  sigaddset(&timeUp, timeUpSignal);
  pthread_sigmask(SIG_UNBLOCK, &timeUp, nullptr);

  sigevent event = {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = timeUpSignal;
  const itimerspec limit = {{0, 0}, {loadingTimeLimitSeconds, 0}};
  guard().timerSet = timer_create(CLOCK_MONOTONIC, &event, &guard().timer) == 0 &&
                     timer_settime(guard().timer, 0, &limit, nullptr) == 0;
}

void catchFatalSignals() {
  const stack_t ours = {handlerStack, 0, sizeof handlerStack};
  guard().stackSet = sigaltstack(&ours, &guard().previousStack) == 0;
  struct sigaction action = {};
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigfillset(&action.sa_mask);
  action.sa_sigaction = onFatalSignal;
  for (int i = 0; i < fatalSignalCount; ++i) sigaction(fatalSignals[i], &action, &guard().previousFatal[i]);

  // A mask inherited from whoever started the program must not turn a
  // fault into the kernel's own end.
  sigset_t fatal;
  sigemptyset(&fatal);
  for (int signal : fatalSignals) sigaddset(&fatal, signal);
  pthread_sigmask(SIG_UNBLOCK, &fatal, &guard().previousMask);
}

void raiseGuard(const std::function<std::string(const std::string&)>& lineFor) {
  for (int i = 0; i < fatalSignalCount; ++i)
    guard().crashLines[i] = lineFor(std::string("crashed while loading (") + strsignal(fatalSignals[i]) + ")");
  guard().timeUpLine = lineFor("did not finish loading within " + std::to_string(loadingTimeLimitSeconds) + " s");
  guard().lineFor = &lineFor;
  static const bool exitWatched = on_exit(onExitWhileLoading, nullptr) == 0;
  (void)exitWatched;

  catchFatalSignals();
  if (!startWatchdog()) armTimeUpSignal();
  guard().up = true;
}

void lowerGuard() {
  guard().up = false;
  stopWatchdog();
  if (guard().timerSet) timer_delete(guard().timer);
  guard().timerSet = false;
  pthread_sigmask(SIG_SETMASK, &guard().previousMask, nullptr);
  for (int i = 0; i < fatalSignalCount; ++i) sigaction(fatalSignals[i], &guard().previousFatal[i], nullptr);
  if (guard().timeUpActionSet) sigaction(timeUpSignal, &guard().previousTimeUp, nullptr);
  guard().timeUpActionSet = false;
  if (guard().stackSet) sigaltstack(&guard().previousStack, nullptr);
  guard().lineFor = nullptr;
}

// Whether `address` lies in the module whose file is mapped at `base`.
bool inModule(const void* address, const void* base) {
  Dl_info info;
  return address != nullptr && dladdr(address, &info) != 0 && info.dli_fbase == base;
}

// Loads the module and checks what it hands over: its header, and that the
// header, its name and its table lie in the module before any is read.
std::string loadAndCheck(int fd, const char* name, int version, GuardedLoad& load) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  load.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (load.module == nullptr) {
    // The loader names the file by the path it was given, which says
    // nothing to the user: the line names it already.
    const char* error = dlerror();
    std::string why = error != nullptr ? error : "the loader gave no reason";
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    return "cannot be loaded: " + why;
  }
  void* entry = dlsym(load.module, PLATFORM_LIBRARY_ENTRY_POINT);
  Dl_info info;
  if (entry == nullptr || dladdr(entry, &info) == 0) return "has no entry point " PLATFORM_LIBRARY_ENTRY_POINT;
  const LibraryHeader* header = reinterpret_cast<LibraryEntryPoint>(entry)();
  if (!inModule(header, info.dli_fbase)) return "its header is not in the library";
  if (!inModule(header->name, info.dli_fbase) || !inModule(header->interface, info.dli_fbase))
    return "its header points outside the library";
  std::string problem = headerProblem(header, name, version);
  if (problem.empty()) load.header = header;
  return problem;
}

}  // namespace

GuardedLoad loadGuarded(int fd, const char* name, int version,
                        const std::function<std::string(const std::string& what)>& lineFor) {
  GuardedLoad load;
  raiseGuard(lineFor);
  load.problem = loadAndCheck(fd, name, version, load);
  lowerGuard();
  return load;
}
