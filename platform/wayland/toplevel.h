// The window as the compositor shows it: an xdg-shell toplevel with the
// program's title and app id, its title bar drawn by the compositor
// (xdg-decoration) where it offers that, and by libdecor where it does not.
#pragma once

#include <string>

struct wl_surface;

namespace wayland {

// Makes the toplevel of `surface` and waits for the compositor's first
// configure, which gives its size; empty, or the failure.
std::string makeToplevel(wl_surface* surface, const char* title);
void setToplevelFullScreen(bool fullScreen);
// The largest size, in the surface's units; it goes with the next frame.
void limitToplevelSize(int width, int height);
void destroyToplevel();

}  // namespace wayland
