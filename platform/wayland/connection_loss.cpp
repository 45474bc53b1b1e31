#include "platform/wayland/connection_loss.h"

#include <wayland-client.h>

#include <cerrno>

#include "platform/policy/descriptor_shortage.h"
#include "platform/wayland/event_wait.h"
#include "platform/wayland/wayland_window.h"

namespace wayland {

namespace {

// Whether the compositor sent a protocol error (wl_display.error): then
// libwayland keeps the interface of the object it names. Its error number
// is EPROTO for most, but EINVAL, ENOMEM or EFAULT for an error on the
// display object itself (an invalid method, say), so that the number alone
// does not tell it from a failure of the connection; an error on an object
// the program has destroyed comes with no interface, as EPROTO.
bool requestRefused(const WaylandWindow& w) {
  const wl_interface* interface = nullptr;
  wl_display_get_protocol_error(w.compositor.display, &interface, nullptr);
  return interface != nullptr || wl_display_get_error(w.compositor.display) == EPROTO;
}

// libwayland fails the connection itself where it cannot take a copy of a
// descriptor the program sends (a buffer's, say).
bool descriptorsRanOut(const WaylandWindow& w) { return wl_display_get_error(w.compositor.display) == EMFILE; }

std::string refusal(const WaylandWindow& w) {
  const wl_interface* interface = nullptr;
  const std::uint32_t code = wl_display_get_protocol_error(w.compositor.display, &interface, nullptr);
  return "the Wayland compositor refused a request of the program: " +
         std::string(interface != nullptr ? interface->name : "an object") + " error " + std::to_string(code);
}

std::string closedConnection(const WaylandWindow& w) {
  return "the Wayland compositor closed the connection (" + w.compositor.name + ")";
}

}  // namespace

bool connectionIsLost(WaylandWindow& w) {
  if (w.lost) return true;
  if (w.compositor.display == nullptr || wl_display_get_error(w.compositor.display) == 0) return false;
  w.lost = true;
  queueEvent(w, lostEvent(connectionLossLine(w)));
  return true;
}

std::string connectionLossLine(const WaylandWindow& w) {
  if (requestRefused(w)) return "plenara: " + refusal(w) + "\n";
  if (descriptorsRanOut(w))
    return "plenara: the connection to the Wayland compositor (" + w.compositor.name +
           ") ran out of descriptors: " + tooManyOpenFiles() + "\n";
  return "plenara: " + closedConnection(w) + "\n";
}

WindowFailure connectionLossFailure(const WaylandWindow& w) {
  if (requestRefused(w)) return windowFailure(WindowFailureKind::refused, refusal(w));
  if (descriptorsRanOut(w)) return windowFailure(WindowFailureKind::outOfResources, tooManyOpenFiles());
  return windowFailure(WindowFailureKind::noDisplay, closedConnection(w));
}

}  // namespace wayland
