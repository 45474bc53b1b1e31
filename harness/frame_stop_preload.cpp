// Preloaded into a program to hold it at chosen frames: after the buffer
// swaps (GLX's or EGL's) counted in STOP_AT_SWAPS, a list such as "1,40",
// the program stops itself (SIGSTOP) with that frame shown, until the test
// lets it go on (SIGCONT). Keys typed meanwhile wait for it, so that two
// runs take the same keys at the same frame.
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>

namespace {

template <typename Function>
Function real(const char* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(dlopen(library, RTLD_LAZY | RTLD_NOLOAD), name));
}

// Whether the swap numbered `count` is one to stop after.
bool stopsAfter(long count) {
  const char* list = std::getenv("STOP_AT_SWAPS");
  for (const char* at = list; at != nullptr && *at != '\0';) {
    char* end = nullptr;
    if (std::strtol(at, &end, 10) == count) return true;
    at = (*end == ',') ? end + 1 : nullptr;
  }
  return false;
}

void countSwap() {
  static long swaps = 0;
  if (stopsAfter(++swaps)) raise(SIGSTOP);
}

}  // namespace

extern "C" [[gnu::visibility("default")]] void glXSwapBuffers(void* display, unsigned long drawable) {
  static const auto next = real<void (*)(void*, unsigned long)>("libGLX.so.0", "glXSwapBuffers");
  next(display, drawable);
  countSwap();
}

extern "C" [[gnu::visibility("default")]] unsigned int eglSwapBuffers(void* display, void* surface) {
  static const auto next = real<unsigned int (*)(void*, void*)>("libEGL.so.1", "eglSwapBuffers");
  const unsigned int shown = next(display, surface);
  countSwap();
  return shown;
}
