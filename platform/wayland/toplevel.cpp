#include "platform/wayland/toplevel.h"

#include <wayland-client.h>

#include "plenara_identity.h"
#include "platform/wayland/connection_loss.h"
#include "platform/wayland/event_wait.h"
#include "platform/wayland/wayland_window.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace wayland {

namespace {

// The array's size is in bytes, so 12 bytes hold three states; an empty array holds none.
bool statesHold(wl_array* states, std::uint32_t wanted) {
  const auto* state = static_cast<const std::uint32_t*>(states->data);
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i)
    if (state[i] == wanted) return true;
  return false;
}

void followToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                             wl_array* states) {
  windowOf(data).toplevel.pending = {width, height, statesHold(states, XDG_TOPLEVEL_STATE_FULLSCREEN)};
}
void followClose(void* data, xdg_toplevel*) { queueEvent(windowOf(data), eventOf(WindowEvent::Kind::close)); }
void ignoreBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void ignoreCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener = {followToplevelConfigure, followClose, ignoreBounds,
                                                ignoreCapabilities};

// The end of a configure: acknowledged, and its size taken by the next frame.
void followSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  WaylandWindow& w = windowOf(data);
  xdg_surface_ack_configure(surface, serial);
  w.toplevel.configured = true;
  const PendingConfigure& pending = w.toplevel.pending;
  followConfigure(w, pending.width, pending.height, pending.fullScreen);
}
const xdg_surface_listener surfaceListener = {followSurfaceConfigure};

MaybeWindowFailure makePlainToplevel(WaylandWindow& w, const char* title) {
  Toplevel& window = w.toplevel;
  window.surface = xdg_wm_base_get_xdg_surface(w.compositor.shell, w.surface);
  xdg_surface_add_listener(window.surface, &surfaceListener, &w);
  window.toplevel = xdg_surface_get_toplevel(window.surface);
  xdg_toplevel_add_listener(window.toplevel, &toplevelListener, &w);
  xdg_toplevel_set_title(window.toplevel, title);
  xdg_toplevel_set_app_id(window.toplevel, plenaraApplicationId);
  window.decoration =
      zxdg_decoration_manager_v1_get_toplevel_decoration(w.compositor.decorationManager, window.toplevel);
  zxdg_toplevel_decoration_v1_set_mode(window.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  wl_surface_commit(w.surface);  // with no buffer: asks for the first configure
  while (!window.configured)
    if (!waitForCompositor(w)) return connectionLossFailure(w);
  return {};
}

}  // namespace

MaybeWindowFailure makeToplevel(WaylandWindow& w, const char* title) {
  w.toplevel.decorated = w.compositor.decorationManager == nullptr;
  if (w.toplevel.decorated) return makeDecoratedToplevel(w, title);
  return makePlainToplevel(w, title);
}

void setToplevelFullScreen(WaylandWindow& w, bool fullScreen) {
  if (w.toplevel.decorated) return setDecoratedFullScreen(w, fullScreen);
  if (fullScreen)
    xdg_toplevel_set_fullscreen(w.toplevel.toplevel, nullptr);
  else
    xdg_toplevel_unset_fullscreen(w.toplevel.toplevel);
}

void limitToplevelSize(WaylandWindow& w, int width, int height) {
  if (w.toplevel.decorated) return limitDecoratedSize(w, width, height);
  xdg_toplevel_set_max_size(w.toplevel.toplevel, width, height);
}

void destroyToplevel(WaylandWindow& w) {
  Toplevel& window = w.toplevel;
  if (window.decorated) destroyDecoratedToplevel(w);
  if (window.decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(window.decoration);
  if (window.toplevel != nullptr) xdg_toplevel_destroy(window.toplevel);
  if (window.surface != nullptr) xdg_surface_destroy(window.surface);
  window = {};
}

}  // namespace wayland
