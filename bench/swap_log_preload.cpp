// Preloaded into the program to time its frames: every glXSwapBuffers is
// written to the file named by SWAP_LOG as the CLOCK_MONOTONIC time it was
// called at, in nanoseconds, one a line, then passed on.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using SwapBuffers = void (*)(void*, unsigned long);

int swapLog() {
  static const int log = [] {
    const char* path = std::getenv("SWAP_LOG");
    return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600) : -1;
  }();
  return log;
}

}  // namespace

extern "C" [[gnu::visibility("default")]] void glXSwapBuffers(void* display, unsigned long drawable) {
  // The GL library opens libGLX privately, out of RTLD_NEXT's reach.
  static auto next = reinterpret_cast<SwapBuffers>(
      dlsym(dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD), "glXSwapBuffers"));
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%lld\n", now.tv_sec * 1'000'000'000LL + now.tv_nsec);
  if (swapLog() >= 0 && length > 0) (void)!write(swapLog(), line, static_cast<size_t>(length));
  next(display, drawable);
}
