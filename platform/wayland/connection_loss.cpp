/*
 * Notices that libwayland has recorded an error on the display, and turns it into one queued event
 * and a text. The flag latches the first sighting, so later calls neither ask the display nor
 * queue again until forgetConnectionLoss clears it. The texts read the error from the display, so
 * they need it still open.
 */
#include "platform/wayland/connection_loss.h"

#include <wayland-client.h>

#include <cerrno>

#include "platform/policy/window_failure.h"
#include "platform/wayland/compositor.h"
#include "platform/wayland/event_wait.h"

namespace wayland {

namespace {

bool lost = false;

// EPROTO marks an error event from the compositor; only then are there protocol details to fetch.
bool requestRefused() { return wl_display_get_error(compositor.display) == EPROTO; }

std::string lossReason() {
  if (!requestRefused()) return "the Wayland compositor closed the connection (" + compositor.name + ")";
  const wl_interface* interface = nullptr;
  std::uint32_t object = 0;
  const std::uint32_t code = wl_display_get_protocol_error(compositor.display, &interface, &object);
  return "the Wayland compositor refused a request of the program: " +
         std::string(interface != nullptr ? interface->name : "an object") + " error " + std::to_string(code);
}

}  // namespace

bool connectionIsLost() {
  if (lost) return true;
  if (compositor.display == nullptr || wl_display_get_error(compositor.display) == 0) return false;
  lost = true;
  queueEvent(lostEvent(connectionLossLine()));
  return true;
}

std::string connectionLossLine() { return "plenara: " + lossReason() + "\n"; }

std::string connectionLossFailure() {
  return windowFailureText(requestRefused() ? WindowFailure::refused : WindowFailure::noDisplay, lossReason());
}

void forgetConnectionLoss() { lost = false; }

}  // namespace wayland
