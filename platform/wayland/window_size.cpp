#include "platform/wayland/window_size.h"

#include <wayland-client.h>

#include <algorithm>
#include <vector>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/wayland/compositor.h"
#include "platform/wayland/egl_window.h"
#include "platform/wayland/event_wait.h"
#include "viewporter-client-protocol.h"

namespace wayland {

WindowSize windowSize;

namespace {

struct ScaleFollowing {
  wl_surface* surface = nullptr;
  std::vector<wl_output*> entered;  // the outputs the surface is on
  wp_viewport* viewport = nullptr;
  wp_fractional_scale_v1* fractionalScale = nullptr;
};
// Made once and never destroyed: the module's static destructors run
// before the program's exit hooks, which still let go of the window
// through it when the program ends inside a callback.
ScaleFollowing& following = *new ScaleFollowing;

// On the outputs it is on, the largest of their scales. Before the
// compositor has said where the window is, the scale of the only output,
// so that the first frame is already sharp there.
int wholeScale() {
  int scale = 0;
  for (wl_output* output : following.entered) scale = std::max(scale, outputScale(output));
  if (scale > 0) return scale;
  if (compositor.outputs.size() == 1) return compositor.outputs.front().scale;
  return windowSize.scale.whole;
}

void followScale() {
  const int whole = wholeScale();
  if (whole == windowSize.scale.whole) return;
  windowSize.scale.whole = whole;
  applyWindowSize();
}

void followEnter(void*, wl_surface*, wl_output* output) {
  following.entered.push_back(output);
  followScale();
}

void followLeave(void*, wl_surface*, wl_output* output) {
  std::erase(following.entered, output);
  followScale();
}

const wl_surface_listener surfaceListener = {followEnter, followLeave};

void followPreferredScale(void*, wp_fractional_scale_v1*, std::uint32_t scale) {
  const int fraction = static_cast<int>(std::min<std::uint32_t>(scale, 120u * 16u));
  if (fraction == windowSize.scale.fraction) return;
  windowSize.scale.fraction = fraction;
  applyWindowSize();
}

const wp_fractional_scale_v1_listener fractionalScaleListener = {followPreferredScale};

// A fractional scale needs both: the compositor's preferred scale, and a
// viewport to show the buffer of that many pixels at the surface's size.
void followFractionalScale(wl_surface* surface) {
  if (compositor.fractionalScaleManager == nullptr || compositor.viewporter == nullptr) return;
  following.viewport = wp_viewporter_get_viewport(compositor.viewporter, surface);
  following.fractionalScale =
      wp_fractional_scale_manager_v1_get_fractional_scale(compositor.fractionalScaleManager, surface);
  wp_fractional_scale_v1_add_listener(following.fractionalScale, &fractionalScaleListener, nullptr);
}

// The whole surface is opaque, so that the compositor draws nothing under
// it and ignores the buffer's alpha.
void markOpaque() {
  wl_region* region = wl_compositor_create_region(compositor.compositor);
  wl_region_add(region, 0, 0, windowSize.width, windowSize.height);
  wl_surface_set_opaque_region(following.surface, region);
  wl_region_destroy(region);
}

// The scale goes with the next buffer, of the size in pixels that it
// makes: both take effect at the frame's commit.
void scaleTheSurface() {
  if (windowSize.scale.fraction > 0) {
    wl_surface_set_buffer_scale(following.surface, 1);
    wp_viewport_set_destination(following.viewport, windowSize.width, windowSize.height);
  } else {
    wl_surface_set_buffer_scale(following.surface, windowSize.scale.whole);
  }
}

}  // namespace

void startWindowSize(wl_surface* surface, int width, int height) {
  following.surface = surface;
  wl_surface_add_listener(surface, &surfaceListener, nullptr);
  followFractionalScale(surface);
  windowSize.width = windowSize.windowedWidth = std::max(1, width);
  windowSize.height = windowSize.windowedHeight = std::max(1, height);
  windowSize.scale.whole = wholeScale();
}

void followConfigure(int width, int height, bool fullScreen) {
  if (width > 0 && height > 0) {
    windowSize.width = width;
    windowSize.height = height;
  } else if (!fullScreen) {
    windowSize.width = windowSize.windowedWidth;
    windowSize.height = windowSize.windowedHeight;
  }
  if (!fullScreen) {
    windowSize.windowedWidth = windowSize.width;
    windowSize.windowedHeight = windowSize.height;
  }
  windowSize.fullScreen = fullScreen;
  applyWindowSize();
}

void followOutputScales() { followScale(); }

void forgetOutput(wl_output* output) { std::erase(following.entered, output); }

void applyWindowSize() {
  if (following.surface == nullptr) return;
  const int pixelWidth = pixelsAtScale(windowSize.width, windowSize.scale);
  const int pixelHeight = pixelsAtScale(windowSize.height, windowSize.scale);
  scaleTheSurface();
  markOpaque();
  if (!resizeEglWindow(pixelWidth, pixelHeight)) return;  // no buffer yet: the size is the first one's
  if (pixelWidth == windowSize.pixelWidth && pixelHeight == windowSize.pixelHeight) return;
  windowSize.pixelWidth = pixelWidth;
  windowSize.pixelHeight = pixelHeight;
  queueEvent(reshapeEvent(pixelWidth, pixelHeight));
}

void stopWindowSize() {
  if (following.fractionalScale != nullptr) wp_fractional_scale_v1_destroy(following.fractionalScale);
  if (following.viewport != nullptr) wp_viewport_destroy(following.viewport);
  following = {};
  windowSize = {};
}

}  // namespace wayland
