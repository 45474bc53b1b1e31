#include "platform/wayland/window_size.h"

#include <wayland-client.h>

#include <algorithm>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/wayland/event_wait.h"
#include "platform/wayland/wayland_window.h"
#include "viewporter-client-protocol.h"

namespace wayland {

namespace {

// On the outputs it is on, the largest of their scales. Before the
// compositor has said where the window is, the scale of the only output,
// so that the first frame is already sharp there.
int wholeScale(const WaylandWindow& w) {
  int scale = 0;
  for (wl_output* output : w.scaleFollowing.entered) scale = std::max(scale, outputScale(w.compositor, output));
  if (scale > 0) return scale;
  if (w.compositor.outputs.size() == 1) return w.compositor.outputs.front().scale;
  return w.size.scale.whole;
}

void followScale(WaylandWindow& w) {
  const int whole = wholeScale(w);
  if (whole == w.size.scale.whole) return;
  w.size.scale.whole = whole;
  applyWindowSize(w);
}

void followEnter(void* data, wl_surface*, wl_output* output) {
  WaylandWindow& w = windowOf(data);
  w.scaleFollowing.entered.push_back(output);
  followScale(w);
}

void followLeave(void* data, wl_surface*, wl_output* output) {
  WaylandWindow& w = windowOf(data);
  std::erase(w.scaleFollowing.entered, output);
  followScale(w);
}

const wl_surface_listener surfaceListener = {followEnter, followLeave};

void followPreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
  WaylandWindow& w = windowOf(data);
  const int fraction = static_cast<int>(std::min<std::uint32_t>(scale, 120u * 16u));
  if (fraction == w.size.scale.fraction) return;
  w.size.scale.fraction = fraction;
  applyWindowSize(w);
}

const wp_fractional_scale_v1_listener fractionalScaleListener = {followPreferredScale};

// A fractional scale needs both: the compositor's preferred scale, and a
// viewport to show the buffer of that many pixels at the surface's size.
void followFractionalScale(WaylandWindow& w) {
  const Compositor& compositor = w.compositor;
  if (compositor.fractionalScaleManager == nullptr || compositor.viewporter == nullptr) return;
  ScaleFollowing& following = w.scaleFollowing;
  following.viewport = wp_viewporter_get_viewport(compositor.viewporter, w.surface);
  following.fractionalScale =
      wp_fractional_scale_manager_v1_get_fractional_scale(compositor.fractionalScaleManager, w.surface);
  wp_fractional_scale_v1_add_listener(following.fractionalScale, &fractionalScaleListener, &w);
}

// The whole surface is opaque, so that the compositor draws nothing under
// it and ignores the buffer's alpha.
void markOpaque(WaylandWindow& w) {
  wl_region* region = wl_compositor_create_region(w.compositor.compositor);
  wl_region_add(region, 0, 0, w.size.width, w.size.height);
  wl_surface_set_opaque_region(w.surface, region);
  wl_region_destroy(region);
}

// The scale goes with the next buffer, of the size in pixels that it
// makes: both take effect at the frame's commit.
void scaleTheSurface(WaylandWindow& w) {
  if (w.size.scale.fraction > 0) {
    wl_surface_set_buffer_scale(w.surface, 1);
    wp_viewport_set_destination(w.scaleFollowing.viewport, w.size.width, w.size.height);
  } else {
    wl_surface_set_buffer_scale(w.surface, w.size.scale.whole);
  }
}

}  // namespace

void startWindowSize(WaylandWindow& w, int width, int height) {
  w.scaleFollowing.started = true;
  wl_surface_add_listener(w.surface, &surfaceListener, &w);
  followFractionalScale(w);
  w.size.width = w.size.windowedWidth = std::max(1, width);
  w.size.height = w.size.windowedHeight = std::max(1, height);
  w.size.scale.whole = wholeScale(w);
}

void followConfigure(WaylandWindow& w, int width, int height, bool fullScreen) {
  WindowSize& size = w.size;
  if (width > 0 && height > 0) {
    size.width = width;
    size.height = height;
  } else if (!fullScreen) {
    size.width = size.windowedWidth;
    size.height = size.windowedHeight;
  }
  if (!fullScreen) {
    size.windowedWidth = size.width;
    size.windowedHeight = size.height;
  }
  size.fullScreen = fullScreen;
  applyWindowSize(w);
}

void followOutputScales(WaylandWindow& w) { followScale(w); }

void forgetOutput(WaylandWindow& w, wl_output* output) { std::erase(w.scaleFollowing.entered, output); }

void applyWindowSize(WaylandWindow& w) {
  if (!w.scaleFollowing.started) return;
  WindowSize& size = w.size;
  const int pixelWidth = pixelsAtScale(size.width, size.scale);
  const int pixelHeight = pixelsAtScale(size.height, size.scale);
  scaleTheSurface(w);
  markOpaque(w);
  if (!resizeEglWindow(w.egl, pixelWidth, pixelHeight)) return;  // no buffer yet: the size is the first one's
  if (pixelWidth == size.pixelWidth && pixelHeight == size.pixelHeight) return;
  size.pixelWidth = pixelWidth;
  size.pixelHeight = pixelHeight;
  queueEvent(w, reshapeEvent(pixelWidth, pixelHeight));
}

void stopWindowSize(WaylandWindow& w) {
  ScaleFollowing& following = w.scaleFollowing;
  if (following.fractionalScale != nullptr) wp_fractional_scale_v1_destroy(following.fractionalScale);
  if (following.viewport != nullptr) wp_viewport_destroy(following.viewport);
  following = {};
  w.size = {};
}

}  // namespace wayland
