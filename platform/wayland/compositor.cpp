#include "platform/wayland/compositor.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/wayland/compositor_address.h"
#include "platform/wayland/connection_loss.h"
#include "platform/policy/descriptor_shortage.h"
#include "platform/wayland/wayland_window.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace wayland {

namespace {

// libwayland-client's own words (a protocol error, say) are the program's
// to say, in its one line, and never written out by the library.
void keepLibraryWords(const char*, va_list) {}

// The pong must carry the ping's serial; a compositor may treat a client that does not answer as
// hung.
void answerPing(void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener shellListener = {answerPing};

void followOutputScale(void* data, wl_output* output, std::int32_t factor) {
  for (CompositorOutput& known : windowOf(data).compositor.outputs)
    if (known.output == output) known.scale = std::max(1, static_cast<int>(factor));
}
void followOutputDone(void* data, wl_output*) { followOutputScales(windowOf(data)); }
void ignoreGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t) {}
void ignoreMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void ignoreText(void*, wl_output*, const char*) {}
const wl_output_listener outputListener = {ignoreGeometry, ignoreMode, followOutputDone, followOutputScale,
                                           ignoreText, ignoreText};

// Binds the lower of the two versions: offered 6 and wanted 4 gives 4, offered 3 gives 3. Asking
// for more than is offered is a protocol error, and a higher version than wanted could send events
// the listeners have no entry for.
template <typename Interface>
Interface* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
                std::uint32_t wanted) {
  return static_cast<Interface*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void addOutput(WaylandWindow& w, wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  // Version 2 has the scale and the end of a set of changes.
  if (version < 2) return;
  auto* output = bind<wl_output>(registry, name, &wl_output_interface, version, 2);
  wl_output_add_listener(output, &outputListener, &w);
  w.compositor.outputs.push_back({output, name, 1});
}

void followGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version) {
  WaylandWindow& w = windowOf(data);
  Compositor& compositor = w.compositor;
  const auto is = [interface](const wl_interface& known) { return std::strcmp(interface, known.name) == 0; };
  // wl_compositor 3 sets the buffer scale; wl_seat 4 says how keys repeat.
  if (is(wl_compositor_interface) && version >= 3)
    compositor.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  else if (is(xdg_wm_base_interface))
    compositor.shell = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
  else if (is(wl_seat_interface) && compositor.seat == nullptr && version >= 4)
    listenToSeat(w, compositor.seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 4));
  else if (is(wl_output_interface))
    addOutput(w, registry, name, version);
  else if (is(zxdg_decoration_manager_v1_interface))
    compositor.decorationManager =
        bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
  else if (is(wp_viewporter_interface))
    compositor.viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  else if (is(wp_fractional_scale_manager_v1_interface))
    compositor.fractionalScaleManager = bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
}

void followGlobalRemoved(void* data, wl_registry*, std::uint32_t name) {
  WaylandWindow& w = windowOf(data);
  auto& outputs = w.compositor.outputs;
  const auto gone = std::find_if(outputs.begin(), outputs.end(), [name](auto& o) { return o.name == name; });
  if (gone == outputs.end()) return;
  forgetOutput(w, gone->output);
  wl_output_destroy(gone->output);
  outputs.erase(gone);
  followOutputScales(w);
}

const wl_registry_listener registryListener = {followGlobal, followGlobalRemoved};

WindowFailure connectionFailure(const Compositor& compositor, int error) {
  const std::string why = compositor.name + ": " + std::strerror(error);
  if (error == EACCES || error == EPERM) return windowFailure(WindowFailureKind::refused, why);
  if (error == EMFILE) return windowFailure(WindowFailureKind::outOfResources, tooManyOpenFiles());
  if (error == ENFILE || error == ENOMEM) return windowFailure(WindowFailureKind::outOfResources, why);
  return windowFailure(WindowFailureKind::noDisplay, "nothing answers at " + why);
}

// Without a surface or a shell to make it a window of, the compositor is no
// display for this program: as with no compositor at all, another window
// system may take the window.
MaybeWindowFailure missingGlobal(const Compositor& compositor) {
  const char* missing = compositor.compositor == nullptr ? "wl_compositor 3"
                        : compositor.shell == nullptr    ? "xdg_wm_base (xdg-shell)"
                                                         : nullptr;
  if (missing == nullptr) return {};
  return windowFailure(WindowFailureKind::noDisplay, "the Wayland compositor at " + compositor.name +
                                                         " offers no " + missing + ", which a window needs");
}

}  // namespace

MaybeWindowFailure connectToCompositor(WaylandWindow& w) {
  Compositor& compositor = w.compositor;
  const CompositorAddress address = compositorAddress();
  if (!address.found) return windowFailure(WindowFailureKind::noDisplay, address.lookedFor);
  compositor.name = address.name;
  wl_log_set_handler_client(keepLibraryWords);
  compositor.display = wl_display_connect(nullptr);
  if (compositor.display == nullptr) return connectionFailure(compositor, errno);
  startTheLimit(w.startLimit, wl_display_get_fd(compositor.display));
  compositor.registry = wl_display_get_registry(compositor.display);
  wl_registry_add_listener(compositor.registry, &registryListener, &w);
  if (!waitForCompositor(w)) return connectionLossFailure(w);
  if (MaybeWindowFailure failure = missingGlobal(compositor)) return failure;
  xdg_wm_base_add_listener(compositor.shell, &shellListener, nullptr);
  return {};
}

bool waitForCompositor(WaylandWindow& w) { return wl_display_roundtrip(w.compositor.display) >= 0; }

int outputScale(const Compositor& compositor, const wl_output* output) {
  for (const CompositorOutput& known : compositor.outputs)
    if (known.output == output) return known.scale;
  return 1;
}

void disconnectFromCompositor(Compositor& compositor) {
  if (compositor.display == nullptr) return;
  for (CompositorOutput& known : compositor.outputs) wl_output_destroy(known.output);
  if (compositor.fractionalScaleManager != nullptr) wp_fractional_scale_manager_v1_destroy(compositor.fractionalScaleManager);
  if (compositor.viewporter != nullptr) wp_viewporter_destroy(compositor.viewporter);
  if (compositor.decorationManager != nullptr) zxdg_decoration_manager_v1_destroy(compositor.decorationManager);
  if (compositor.seat != nullptr) wl_seat_destroy(compositor.seat);
  if (compositor.shell != nullptr) xdg_wm_base_destroy(compositor.shell);
  if (compositor.compositor != nullptr) wl_compositor_destroy(compositor.compositor);
  wl_registry_destroy(compositor.registry);
  wl_display_disconnect(compositor.display);
  compositor = {};
}

}  // namespace wayland
