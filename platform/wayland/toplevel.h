// The window as the compositor shows it: an xdg-shell toplevel with the
// program's title and app id, its title bar drawn by the compositor
// (xdg-decoration) where it offers that, and by libdecor where it does not.
#pragma once

#include "platform/policy/window_failure.h"

struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

namespace wayland {

struct WaylandWindow;

struct PendingConfigure {
  int width = 0, height = 0;
  bool fullScreen = false;
};

struct Toplevel {
  bool decorated = false;  // libdecor's
  xdg_surface* surface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  zxdg_toplevel_decoration_v1* decoration = nullptr;
  PendingConfigure pending;
  bool configured = false;
};

// Makes the toplevel of the window's surface and waits for the
// compositor's first configure, which gives its size; nothing, or the
// failure.
MaybeWindowFailure makeToplevel(WaylandWindow& w, const char* title);
void setToplevelFullScreen(WaylandWindow& w, bool fullScreen);
// The largest size, in the surface's units; it goes with the next frame.
void limitToplevelSize(WaylandWindow& w, int width, int height);
void destroyToplevel(WaylandWindow& w);

}  // namespace wayland
