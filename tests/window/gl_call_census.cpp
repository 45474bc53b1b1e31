// Preloaded into the real program to count the calls that reach OpenGL of a
// handful of functions a library could call on its own (flushes, clears,
// viewport, buffers, matrices); each call is counted, then passed on. At exit
// the counts go to the file named by GL_CALL_CENSUS.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex countsLock;
std::map<std::string, long>* counts;

void count(const char* function) {
  std::lock_guard<std::mutex> hold(countsLock);
  if (counts == nullptr) counts = new std::map<std::string, long>;
  ++(*counts)[function];
}

// The program loads its GL library with the system's OpenGL, out of the
// preload's sight unless another library made it global (as Mesa's GLX
// does): the real function is taken from it by name then.
template <typename Function>
Function next(const char* name) {
  if (void* found = dlsym(RTLD_NEXT, name)) return reinterpret_cast<Function>(found);
  for (const char* library : {"libOpenGL.so.0", "libGL.so.1"})
    if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD))
      if (void* found = dlsym(handle, name)) return reinterpret_cast<Function>(found);
  return nullptr;
}

[[gnu::destructor]] void writeCounts() {
  const char* path = std::getenv("GL_CALL_CENSUS");
  if (path == nullptr || counts == nullptr) return;
  if (std::FILE* file = std::fopen(path, "w")) {
    for (const auto& [who, calls] : *counts) std::fprintf(file, "%s %ld\n", who.c_str(), calls);
    std::fclose(file);
  }
}

}  // namespace

#define COUNTED(name, parameters, arguments)                                    \
  extern "C" [[gnu::visibility("default")]] void name parameters {             \
    count(#name);                                  \
    static auto forward = next<void(*) parameters>(#name);                     \
    forward arguments;                                                          \
  }

COUNTED(glFlush, (), ())
COUNTED(glFinish, (), ())
COUNTED(glClear, (unsigned int mask), (mask))
COUNTED(glClearColor, (float r, float g, float b, float a), (r, g, b, a))
COUNTED(glViewport, (int x, int y, int w, int h), (x, y, w, h))
COUNTED(glDrawBuffer, (unsigned int mode), (mode))
COUNTED(glReadBuffer, (unsigned int mode), (mode))
COUNTED(glMatrixMode, (unsigned int mode), (mode))
COUNTED(glLoadIdentity, (), ())
COUNTED(glEnable, (unsigned int cap), (cap))
COUNTED(glDisable, (unsigned int cap), (cap))
