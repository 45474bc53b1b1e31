// The toplevel through libdecor, for a compositor that draws no title bars
// (it offers no xdg-decoration): libdecor's plugin draws them beside the
// surface, and tells the configures in the content's size.
#pragma once

#include <string>

struct wl_surface;

namespace wayland {

std::string makeDecoratedToplevel(wl_surface* surface, const char* title);
void setDecoratedFullScreen(bool fullScreen);
void limitDecoratedSize(int width, int height);
void destroyDecoratedToplevel();

}  // namespace wayland
