/*
 * Sets how many refreshes a buffer swap waits for, and swaps the buffers. The window's corner
 * leads to the CRTC that shows it, that CRTC's mode timings to a rate in Hz, and the rate to an
 * interval, which goes to the first of the EXT, MESA and SGI extensions that is listed and has its
 * function. Both entry points act on GLX's current display and drawable, and do nothing when there
 * is none.
 */
#include "platform/freeglut_glx/swap_control.h"

#include <GL/glx.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstring>

namespace {

bool hasExtension(const char* extensions, const char* name) {
  if (extensions == nullptr) return false;
  std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(extensions, name); at != nullptr;
       at = std::strstr(at + length, name)) {
    // Only a whole word counts: GLX_EXT_swap_control is also the start of
    // GLX_EXT_swap_control_tear. The test for the string's start comes first, so at[-1] is never
    // read before it.
    bool startsWord = at == extensions || at[-1] == ' ';
    bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// The refresh rate of the monitor the window's top left corner is on, in
// Hz, or 0 when RandR cannot tell (a virtual display has none).
double refreshRate(Display* display, Window window) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase)) return 0;
  int x = 0;
  int y = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  XRRScreenResources* screen = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (screen == nullptr) return 0;
  double rate = 0;
  for (int c = 0; c < screen->ncrtc && rate == 0; ++c) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, screen, screen->crtcs[c]);
    if (crtc == nullptr) continue;
    // The right and bottom edges are exclusive: with two 1920 wide monitors side by side, x = 1920
    // belongs to the second.
    const bool holdsCorner = crtc->mode != None && x >= crtc->x && y >= crtc->y &&
                             x < crtc->x + static_cast<int>(crtc->width) &&
                             y < crtc->y + static_cast<int>(crtc->height);
    for (int m = 0; m < screen->nmode && holdsCorner; ++m) {
      const XRRModeInfo& mode = screen->modes[m];
      if (mode.id != crtc->mode || mode.hTotal == 0 || mode.vTotal == 0) continue;
      double lines = mode.vTotal;
      if ((mode.modeFlags & RR_DoubleScan) != 0) lines *= 2;
      if ((mode.modeFlags & RR_Interlace) != 0) lines /= 2;
      // Pixels per second over pixels per frame, blanking included: 148500000 / (2200 * 1125) = 60
      // Hz.
      rate = static_cast<double>(mode.dotClock) / (static_cast<double>(mode.hTotal) * lines);
    }
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeScreenResources(screen);
  return rate;
}

// Swaps every this many refreshes give 60 frames a second where the refresh
// is a whole multiple of 60 Hz; 1 elsewhere.
int swapIntervalFor(double refresh) {
  const double multiple = std::round(refresh / 60.0);
  // 119.88 Hz rounds to 2 and is 0.12 off 120, so it gives 2; 144 Hz also rounds to 2 but is 24
  // off, so it gives 1. An unknown rate of 0 gives 1 as well.
  return multiple >= 1 && std::abs(refresh - 60.0 * multiple) < 0.5 ? static_cast<int>(multiple) : 1;
}

}  // namespace

void syncSwapsToRefresh() {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (display == nullptr || drawable == None) return;
  const char* extensions =
      glXQueryExtensionsString(display, DefaultScreen(display));
  const int interval = swapIntervalFor(refreshRate(display, drawable));
  auto procedure = [](const char* name) {
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
  };

  // The extension list is asked first because glXGetProcAddressARB can return a pointer even for a
  // function the display does not support.
  if (hasExtension(extensions, "GLX_EXT_swap_control")) {
    if (auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(
            procedure("glXSwapIntervalEXT")))
      return swapInterval(display, drawable, interval);
  }
  if (hasExtension(extensions, "GLX_MESA_swap_control")) {
    if (auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(
            procedure("glXSwapIntervalMESA"))) {
      swapInterval(static_cast<unsigned int>(interval));
      return;
    }
  }
  if (hasExtension(extensions, "GLX_SGI_swap_control")) {
    if (auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(
            procedure("glXSwapIntervalSGI")))
      swapInterval(interval);
  }
}

void swapCurrentBuffers() {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (display != nullptr && drawable != None) glXSwapBuffers(display, drawable);
}
