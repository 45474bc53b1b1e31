/*
 * Gives the surface its window role, through libdecor when the compositor has no decoration
 * manager and directly through xdg-shell otherwise. makeToplevel makes that choice once and keeps
 * it in window.decorated, which routes the later calls. On the direct path a toplevel configure
 * only stores its values, and the surface configure that closes the sequence acknowledges and
 * applies them.
 */
#include "platform/wayland/toplevel.h"

#include <wayland-client.h>

#include "plenara_identity.h"
#include "platform/wayland/compositor.h"
#include "platform/wayland/connection_loss.h"
#include "platform/wayland/decorated_toplevel.h"
#include "platform/wayland/event_wait.h"
#include "platform/wayland/window_size.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace wayland {

namespace {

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
  // Set by the first surface configure; makePlainToplevel waits for it.
  bool configured = false;
};
Toplevel window;

// The array's size is in bytes, so 12 bytes hold three states; an empty array holds none.
bool statesHold(wl_array* states, std::uint32_t wanted) {
  const auto* state = static_cast<const std::uint32_t*>(states->data);
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i)
    if (state[i] == wanted) return true;
  return false;
}

void followToplevelConfigure(void*, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array* states) {
  window.pending = {width, height, statesHold(states, XDG_TOPLEVEL_STATE_FULLSCREEN)};
}
// Only queues the event; the window stays until destroyToplevel.
void followClose(void*, xdg_toplevel*) { queueEvent(eventOf(WindowEvent::Kind::close)); }
void ignoreBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void ignoreCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener = {followToplevelConfigure, followClose, ignoreBounds,
                                                ignoreCapabilities};

// The end of a configure: acknowledged, and its size taken by the next frame.
void followSurfaceConfigure(void*, xdg_surface* surface, std::uint32_t serial) {
  // The acknowledgement has to precede the commit that answers this configure, and followConfigure
  // prepares the state for that commit.
  xdg_surface_ack_configure(surface, serial);
  window.configured = true;
  followConfigure(window.pending.width, window.pending.height, window.pending.fullScreen);
}
const xdg_surface_listener surfaceListener = {followSurfaceConfigure};

std::string makePlainToplevel(wl_surface* surface, const char* title) {
  window.surface = xdg_wm_base_get_xdg_surface(compositor.shell, surface);
  xdg_surface_add_listener(window.surface, &surfaceListener, nullptr);
  window.toplevel = xdg_surface_get_toplevel(window.surface);
  xdg_toplevel_add_listener(window.toplevel, &toplevelListener, nullptr);
  xdg_toplevel_set_title(window.toplevel, title);
  xdg_toplevel_set_app_id(window.toplevel, plenaraApplicationId);
  window.decoration =
      zxdg_decoration_manager_v1_get_toplevel_decoration(compositor.decorationManager, window.toplevel);
  zxdg_toplevel_decoration_v1_set_mode(window.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  // Title, app id and decoration mode are requested before this commit, so the compositor knows
  // them when it answers. xdg-shell forbids attaching a buffer before the first configure is
  // acknowledged.
  wl_surface_commit(surface);  // with no buffer: asks for the first configure
  // On a lost connection the objects made so far stay in `window`, for destroyToplevel to release.
  while (!window.configured)
    if (!waitForCompositor()) return connectionLossFailure();
  return {};
}

}  // namespace

std::string makeToplevel(wl_surface* surface, const char* title) {
  window.decorated = compositor.decorationManager == nullptr;
  if (window.decorated) return makeDecoratedToplevel(surface, title);
  return makePlainToplevel(surface, title);
}

// This is a request only: windowSize.fullScreen changes when a configure reports the new state.
// The null output leaves the choice of screen to the compositor.
void setToplevelFullScreen(bool fullScreen) {
  if (window.decorated) return setDecoratedFullScreen(fullScreen);
  if (fullScreen)
    xdg_toplevel_set_fullscreen(window.toplevel, nullptr);
  else
    xdg_toplevel_unset_fullscreen(window.toplevel);
}

void limitToplevelSize(int width, int height) {
  if (window.decorated) return limitDecoratedSize(width, height);
  // In xdg-shell a width or height of 0 means no limit in that direction.
  xdg_toplevel_set_max_size(window.toplevel, width, height);
}

void destroyToplevel() {
  if (window.decorated) destroyDecoratedToplevel();
  // The protocols require this order: the decoration goes before its toplevel, and the toplevel
  // before its xdg_surface.
  if (window.decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(window.decoration);
  if (window.toplevel != nullptr) xdg_toplevel_destroy(window.toplevel);
  if (window.surface != nullptr) xdg_surface_destroy(window.surface);
  // Clearing everything makes a second call do nothing, and makes the next plain toplevel wait for
  // a configure of its own.
  window = {};
}

}  // namespace wayland
