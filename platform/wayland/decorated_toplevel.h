// The toplevel through libdecor, for a compositor that draws no title bars
// (it offers no xdg-decoration): libdecor's plugin draws them beside the
// surface, and tells the configures in the content's size.
#pragma once

#include <string>

#include "platform/policy/window_failure.h"

struct libdecor;
struct libdecor_frame;

namespace wayland {

struct WaylandWindow;

struct DecoratedToplevel {
  libdecor* decorations = nullptr;
  libdecor_frame* frame = nullptr;
  bool configured = false;
  MaybeWindowFailure failure;  // what libdecor said was wrong
};

MaybeWindowFailure makeDecoratedToplevel(WaylandWindow& w, const char* title);
void setDecoratedFullScreen(WaylandWindow& w, bool fullScreen);
void limitDecoratedSize(WaylandWindow& w, int width, int height);
void destroyDecoratedToplevel(WaylandWindow& w);

}  // namespace wayland
