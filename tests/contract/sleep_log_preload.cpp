// Preloaded into a program to see how it keeps its pace: every absolute
// sleep on CLOCK_MONOTONIC is written to the file named by SLEEP_LOG, one
// line each, "DEADLINE NOW" in nanoseconds, then carried out.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using ClockNanosleep = int (*)(clockid_t, int, const timespec*, timespec*);

long long nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

void note(const timespec* deadline) {
  static int log = -2;
  if (log == -2) {
    const char* path = std::getenv("SLEEP_LOG");
    log = path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600) : -1;
  }
  if (log < 0) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%lld %lld\n", nanoseconds(*deadline), nanoseconds(now));
  if (length > 0) (void)!write(log, line, static_cast<size_t>(length));
}

}  // namespace

extern "C" [[gnu::visibility("default")]] int clock_nanosleep(clockid_t clock, int flags,
                                                              const timespec* request,
                                                              timespec* remaining) {
  static auto next = reinterpret_cast<ClockNanosleep>(dlsym(RTLD_NEXT, "clock_nanosleep"));
  if (clock == CLOCK_MONOTONIC && (flags & TIMER_ABSTIME) != 0 && request != nullptr) note(request);
  return next(clock, flags, request, remaining);
}
