#include "platform/freeglut_glx/swap_control.h"

#include <GL/glx.h>

#include <cstring>

namespace {

bool hasExtension(const char* extensions, const char* name) {
  if (extensions == nullptr) return false;
  std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(extensions, name); at != nullptr;
       at = std::strstr(at + length, name)) {
    bool startsWord = at == extensions || at[-1] == ' ';
    bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

void syncSwapsToRefresh() {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (display == nullptr || drawable == None) return;
  const char* extensions =
      glXQueryExtensionsString(display, DefaultScreen(display));
  auto procedure = [](const char* name) {
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
  };

  if (hasExtension(extensions, "GLX_EXT_swap_control")) {
    if (auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(
            procedure("glXSwapIntervalEXT")))
      return swapInterval(display, drawable, 1);
  }
  if (hasExtension(extensions, "GLX_MESA_swap_control")) {
    if (auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(
            procedure("glXSwapIntervalMESA"))) {
      swapInterval(1);
      return;
    }
  }
  if (hasExtension(extensions, "GLX_SGI_swap_control")) {
    if (auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(
            procedure("glXSwapIntervalSGI")))
      swapInterval(1);
  }
}

void swapCurrentBuffers() {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (display != nullptr && drawable != None) glXSwapBuffers(display, drawable);
}
