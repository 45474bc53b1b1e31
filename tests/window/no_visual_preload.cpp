// Preloaded into the real program: a GLX that finds no framebuffer
// configuration, as on an X server without a usable visual.
#include <GL/glx.h>

extern "C" [[gnu::visibility("default")]] GLXFBConfig* glXChooseFBConfig(Display*, int, const int*,
                                                                        int* count) {
  if (count != nullptr) *count = 0;
  return nullptr;
}
