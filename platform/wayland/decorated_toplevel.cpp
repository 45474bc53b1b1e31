#include "platform/wayland/decorated_toplevel.h"

#include <libdecor.h>
#include <wayland-client.h>

#include "plenara_identity.h"
#include "platform/wayland/connection_loss.h"
#include "platform/wayland/event_wait.h"
#include "platform/wayland/wayland_window.h"

namespace wayland {

namespace {

// libdecor's error callback carries no data of ours: what it says is about
// the window being decorated, this one while it lives.
DecoratedToplevel* decorating = nullptr;

void followError(libdecor*, libdecor_error, const char* message) {
  if (decorating != nullptr)
    decorating->failure = windowFailure(WindowFailureKind::noDisplay, std::string("libdecor: ") + message);
}

// libdecor keeps these; their reserved members stay empty.
libdecor_interface decorationsInterface{};
libdecor_frame_interface frameInterface{};

// The size is the content's, without the title bar and borders: 0 x 0
// where the compositor leaves it to the window.
void followFrameConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
  WaylandWindow& w = windowOf(data);
  int width = 0, height = 0;
  if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height)) width = height = 0;
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  const bool known = libdecor_configuration_get_window_state(configuration, &state);
  const bool fullScreen = known ? (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0 : w.size.fullScreen;
  followConfigure(w, width, height, fullScreen);
  libdecor_state* content = libdecor_state_new(w.size.width, w.size.height);
  libdecor_frame_commit(frame, content, configuration);
  libdecor_state_free(content);
  w.decorated.configured = true;
}

void followClose(libdecor_frame*, void* data) { queueEvent(windowOf(data), eventOf(WindowEvent::Kind::close)); }
// The plugin's title bar is a synchronised subsurface: it shows with the
// window's next commit.
void followCommit(libdecor_frame*, void* data) { wl_surface_commit(windowOf(data).surface); }
void ignorePopups(libdecor_frame*, const char*, void*) {}

void fillInterfaces() {
  decorationsInterface.error = followError;
  frameInterface.configure = followFrameConfigure;
  frameInterface.close = followClose;
  frameInterface.commit = followCommit;
  frameInterface.dismiss_popup = ignorePopups;
}

}  // namespace

MaybeWindowFailure makeDecoratedToplevel(WaylandWindow& w, const char* title) {
  DecoratedToplevel& window = w.decorated;
  decorating = &window;
  fillInterfaces();
  window.decorations = libdecor_new(w.compositor.display, &decorationsInterface);
  if (window.decorations == nullptr) return windowFailure(WindowFailureKind::outOfResources, "libdecor could not start");
  window.frame = libdecor_decorate(window.decorations, w.surface, &frameInterface, &w);
  if (window.frame == nullptr) return windowFailure(WindowFailureKind::outOfResources, "libdecor made no frame");
  libdecor_frame_set_app_id(window.frame, plenaraApplicationId);
  libdecor_frame_set_title(window.frame, title);
  libdecor_frame_map(window.frame);
  while (!window.configured && !window.failure)
    if (!waitForCompositor(w)) return connectionLossFailure(w);
  return window.failure;
}

void setDecoratedFullScreen(WaylandWindow& w, bool fullScreen) {
  if (fullScreen)
    libdecor_frame_set_fullscreen(w.decorated.frame, nullptr);
  else
    libdecor_frame_unset_fullscreen(w.decorated.frame);
}

void limitDecoratedSize(WaylandWindow& w, int width, int height) {
  libdecor_frame_set_max_content_size(w.decorated.frame, width, height);
}

void destroyDecoratedToplevel(WaylandWindow& w) {
  DecoratedToplevel& window = w.decorated;
  if (window.frame != nullptr) libdecor_frame_unref(window.frame);
  if (window.decorations != nullptr) libdecor_unref(window.decorations);
  if (decorating == &window) decorating = nullptr;
  window = {};
}

}  // namespace wayland
