// The window's size: in the compositor's units as its configure events
// give it, and in pixels at the scale of the outputs it is on. Each new
// size in pixels goes to the program as a reshape, and to the next frame's
// buffer.
#pragma once

#include <vector>

#include "platform/wayland/surface_scale.h"

struct wl_output;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace wayland {

struct WaylandWindow;

struct WindowSize {
  int width = 0, height = 0;                  // in the compositor's units
  int windowedWidth = 0, windowedHeight = 0;  // the size to go back to from full screen
  bool fullScreen = false;
  SurfaceScale scale;
  int pixelWidth = 0, pixelHeight = 0;  // as the program was last told; 0 before
};

// What the surface's scale follows: the outputs it is on and, where the
// compositor offers it, the scale it prefers, shown through a viewport.
struct ScaleFollowing {
  bool started = false;
  std::vector<wl_output*> entered;  // the outputs the surface is on
  wp_viewport* viewport = nullptr;
  wp_fractional_scale_v1* fractionalScale = nullptr;
};

// Starts the size of the window's surface at the one asked for, and
// follows the outputs the surface is on and, where the compositor offers
// it, the scale it prefers.
void startWindowSize(WaylandWindow& w, int width, int height);
// A configure: the size the compositor gives, or 0 x 0 where it leaves the
// size to the window; whether it fills the screen.
void followConfigure(WaylandWindow& w, int width, int height, bool fullScreen);
// The scale of an output may have changed.
void followOutputScales(WaylandWindow& w);
// An output is gone.
void forgetOutput(WaylandWindow& w, wl_output* output);
// Puts the size in pixels on the next frame's buffer and, if it is new,
// on the queue as a reshape.
void applyWindowSize(WaylandWindow& w);
void stopWindowSize(WaylandWindow& w);

}  // namespace wayland
