// Preloaded into the real program: an X library that says a line each time
// it connects, in front of the real one, as Xlib does about an odd
// authority file or locale.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>

extern "C" [[gnu::visibility("default")]] Display* XOpenDisplay(const char* name) {
  using Open = Display* (*)(const char*);
  // The program loads the X library with its GL library, out of the
  // preload's sight: the real function is taken from it by name.
  static const Open realOpen =
      reinterpret_cast<Open>(dlsym(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD), "XOpenDisplay"));
  std::fputs("Xlib: a word as it connects\n", stderr);
  return realOpen(name);
}
