// Preloaded into a program to see how it keeps its pace. Every absolute
// sleep on CLOCK_MONOTONIC is written to the file named by SLEEP_LOG, one
// line each, "DEADLINE NOW" in nanoseconds, then carried out; every buffer
// swap (GLX's or EGL's) to the file named by SWAP_LOG, one line each, the
// moment it was called.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using ClockNanosleep = int (*)(clockid_t, int, const timespec*, timespec*);

long long nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

long long monotonicNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return nanoseconds(now);
}

int openLog(const char* variable) {
  const char* path = std::getenv(variable);
  return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600) : -1;
}

void note(int log, const char* format, long long a, long long b = 0) {
  if (log < 0) return;
  char line[64];
  const int length = std::snprintf(line, sizeof line, format, a, b);
  if (length > 0) (void)!write(log, line, static_cast<size_t>(length));
}

// The program loads its GL library with its window system library, out of
// the preload's sight: the real function is taken from it by name.
template <typename Function>
Function real(const char* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(dlopen(library, RTLD_LAZY | RTLD_NOLOAD), name));
}

int swapLog() {
  static const int log = openLog("SWAP_LOG");
  return log;
}

}  // namespace

extern "C" [[gnu::visibility("default")]] int clock_nanosleep(clockid_t clock, int flags,
                                                              const timespec* request,
                                                              timespec* remaining) {
  static auto next = reinterpret_cast<ClockNanosleep>(dlsym(RTLD_NEXT, "clock_nanosleep"));
  static const int log = openLog("SLEEP_LOG");
  if (clock == CLOCK_MONOTONIC && (flags & TIMER_ABSTIME) != 0 && request != nullptr)
    note(log, "%lld %lld\n", nanoseconds(*request), monotonicNow());
  return next(clock, flags, request, remaining);
}

extern "C" [[gnu::visibility("default")]] void glXSwapBuffers(void* display, unsigned long drawable) {
  static const auto next = real<void (*)(void*, unsigned long)>("libGLX.so.0", "glXSwapBuffers");
  note(swapLog(), "%lld\n", monotonicNow());
  next(display, drawable);
}

extern "C" [[gnu::visibility("default")]] unsigned int eglSwapBuffers(void* display, void* surface) {
  static const auto next = real<unsigned int (*)(void*, void*)>("libEGL.so.1", "eglSwapBuffers");
  note(swapLog(), "%lld\n", monotonicNow());
  return next(display, surface);
}
