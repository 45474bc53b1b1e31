// The window's size: in the compositor's units as its configure events
// give it, and in pixels at the scale of the outputs it is on. Each new
// size in pixels goes to the program as a reshape, and to the next frame's
// buffer.
#pragma once

#include "platform/wayland/surface_scale.h"

struct wl_output;
struct wl_surface;

namespace wayland {

struct WindowSize {
  int width = 0, height = 0;                  // in the compositor's units
  int windowedWidth = 0, windowedHeight = 0;  // the size to go back to from full screen
  bool fullScreen = false;
  SurfaceScale scale;
  int pixelWidth = 0, pixelHeight = 0;  // as the program was last told; 0 before
};

extern WindowSize windowSize;

// Starts the size at the one asked for, and follows the outputs the
// surface is on and, where the compositor offers it, the scale it prefers.
void startWindowSize(wl_surface* surface, int width, int height);
// A configure: the size the compositor gives, or 0 x 0 where it leaves the
// size to the window; whether it fills the screen.
void followConfigure(int width, int height, bool fullScreen);
// The scale of an output may have changed.
void followOutputScales();
// An output is gone.
void forgetOutput(wl_output* output);
// Puts the size in pixels on the next frame's buffer and, if it is new,
// on the queue as a reshape.
void applyWindowSize();
void stopWindowSize();

}  // namespace wayland
