#include "platform/xlib_egl/refresh_rate.h"

#include <X11/extensions/Xrandr.h>

#include <cmath>

#include "platform/xlib_egl/xlib_window.h"

namespace xlib_egl {

namespace {

double modeRate(const XRRModeInfo& mode) {
  if (mode.hTotal == 0 || mode.vTotal == 0) return 0;
  double lines = mode.vTotal;
  if ((mode.modeFlags & RR_DoubleScan) != 0) lines *= 2;
  if ((mode.modeFlags & RR_Interlace) != 0) lines /= 2;
  return static_cast<double>(mode.dotClock) / (static_cast<double>(mode.hTotal) * lines);
}

bool holds(const XRRCrtcInfo& crtc, int x, int y) {
  return crtc.mode != None && x >= crtc.x && y >= crtc.y && x < crtc.x + static_cast<int>(crtc.width) &&
         y < crtc.y + static_cast<int>(crtc.height);
}

// The refresh rate in Hz of the monitor that holds (x, y), or 0 where RandR
// cannot tell (a virtual display has none).
double refreshRateAt(Display* display, Window root, int x, int y) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase)) return 0;
  XRRScreenResources* screen = XRRGetScreenResourcesCurrent(display, root);
  if (screen == nullptr) return 0;
  double rate = 0;
  for (int c = 0; c < screen->ncrtc && rate == 0; ++c) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, screen, screen->crtcs[c]);
    if (crtc == nullptr) continue;
    for (int m = 0; m < screen->nmode && holds(*crtc, x, y); ++m)
      if (screen->modes[m].id == crtc->mode) rate = modeRate(screen->modes[m]);
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeScreenResources(screen);
  return rate;
}

int swapIntervalFor(double refresh) {
  const double multiple = std::round(refresh / 60.0);
  return multiple >= 1 && std::abs(refresh - 60.0 * multiple) < 0.5 ? static_cast<int>(multiple) : 1;
}

}  // namespace

int swapIntervalForRefresh(XlibWindow& x) {
  return swapIntervalFor(refreshRateAt(x.display, rootOf(x), x.place.x, x.place.y));
}

}  // namespace xlib_egl
