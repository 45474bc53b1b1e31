#include "platform/wayland/start_end.h"

#include <wayland-client.h>

#include "platform/wayland/connection_loss.h"
#include "platform/policy/descriptor_shortage.h"
#include "platform/wayland/wayland_window.h"

namespace wayland {

namespace {

bool failedAsLibwaylandKnows(const WaylandWindow& w) {
  return w.compositor.display != nullptr && wl_display_get_error(w.compositor.display) != 0;
}

// Whether the connection failed beneath a step that failed: as libwayland
// knows, or as a roundtrip now shows, since EGL may have met the hang-up in
// a write, which libwayland leaves to the next read. The time limit, still
// running, bounds the roundtrip too.
bool failedBeneath(WaylandWindow& w) {
  return failedAsLibwaylandKnows(w) || wl_display_roundtrip(w.compositor.display) < 0;
}

// Nothing connected (no compositor found, or none that took the
// connection) is the whole story of its failure, which says so itself.
WindowFailure causeOf(WaylandWindow& w, const WindowFailure& failure) {
  if (w.compositor.display == nullptr) return failure;
  if (descriptorsRunOut()) return windowFailure(WindowFailureKind::outOfResources, tooManyOpenFiles());
  if (failedBeneath(w)) return connectionLossFailure(w);
  return failure;
}

// As nothing answering at the name: no display for the program, and the
// next window system may take the window.
WindowFailure silentCompositor(const WaylandWindow& w) {
  return windowFailure(WindowFailureKind::noDisplay, "the Wayland compositor at " + w.compositor.name +
                                                         " did not answer within " +
                                                         std::to_string(waylandStartLimitSeconds) + " s");
}

}  // namespace

MaybeWindowFailure endTheStart(WaylandWindow& w, MaybeWindowFailure failure) {
  // A window made while libwayland failed the connection on its own (a
  // descriptor it could not copy, say), which no step was told of, is none.
  if (!failure && failedAsLibwaylandKnows(w)) failure = connectionLossFailure(w);
  if (failure) failure = causeOf(w, *failure);
  if (endTheLimit(w.startLimit)) return silentCompositor(w);
  return failure;
}

}  // namespace wayland
