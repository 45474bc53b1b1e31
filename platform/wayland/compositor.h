// The connection to the compositor and what it offers: the globals the
// window is made of, bound once when the window system connects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/policy/window_failure.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_seat;
struct wl_output;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;

namespace wayland {

struct CompositorOutput {
  wl_output* output = nullptr;
  std::uint32_t name = 0;  // the registry's
  int scale = 1;
};

struct Compositor {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  std::string name;  // for the lines: WAYLAND_DISPLAY's value, say
  wl_compositor* compositor = nullptr;
  xdg_wm_base* shell = nullptr;
  wl_seat* seat = nullptr;
  zxdg_decoration_manager_v1* decorationManager = nullptr;  // server-side title bars
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScaleManager = nullptr;
  std::vector<CompositorOutput> outputs;
};

struct WaylandWindow;

// Connects and binds the globals; nothing, or the failure.
MaybeWindowFailure connectToCompositor(WaylandWindow& w);
// Sends what is queued and waits until the compositor has answered it all;
// false when the connection failed meanwhile.
bool waitForCompositor(WaylandWindow& w);
// The scale of an output by its wl_output, 1 if unknown.
int outputScale(const Compositor& compositor, const wl_output* output);
// Lets go of the globals and the connection.
void disconnectFromCompositor(Compositor& compositor);

}  // namespace wayland
