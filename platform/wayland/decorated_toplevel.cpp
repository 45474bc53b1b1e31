#include "platform/wayland/decorated_toplevel.h"

#include <libdecor.h>
#include <wayland-client.h>

#include "plenara_identity.h"
#include "platform/policy/window_failure.h"
#include "platform/wayland/compositor.h"
#include "platform/wayland/connection_loss.h"
#include "platform/wayland/event_wait.h"
#include "platform/wayland/window_size.h"

namespace wayland {

namespace {

struct DecoratedToplevel {
  libdecor* decorations = nullptr;
  libdecor_frame* frame = nullptr;
  wl_surface* surface = nullptr;
  bool configured = false;
  std::string failure;  // what libdecor said was wrong
};
// Made once and never destroyed: the module's static destructors run
// before the program's exit hooks, which still let go of the window
// through it when the program ends inside a callback.
DecoratedToplevel& window = *new DecoratedToplevel;

void followError(libdecor*, libdecor_error, const char* message) {
  window.failure = windowFailureText(WindowFailure::noDisplay, std::string("libdecor: ") + message);
}

// libdecor keeps these; their reserved members stay empty.
libdecor_interface decorationsInterface{};
libdecor_frame_interface frameInterface{};

// The size is the content's, without the title bar and borders: 0 x 0
// where the compositor leaves it to the window.
void followFrameConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void*) {
  int width = 0, height = 0;
  if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height)) width = height = 0;
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  const bool known = libdecor_configuration_get_window_state(configuration, &state);
  const bool fullScreen = known ? (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0 : windowSize.fullScreen;
  followConfigure(width, height, fullScreen);
  libdecor_state* content = libdecor_state_new(windowSize.width, windowSize.height);
  libdecor_frame_commit(frame, content, configuration);
  libdecor_state_free(content);
  window.configured = true;
}

void followClose(libdecor_frame*, void*) { queueEvent(eventOf(WindowEvent::Kind::close)); }
// The plugin's title bar is a synchronised subsurface: it shows with the
// window's next commit.
void followCommit(libdecor_frame*, void*) { wl_surface_commit(window.surface); }
void ignorePopups(libdecor_frame*, const char*, void*) {}

void fillInterfaces() {
  decorationsInterface.error = followError;
  frameInterface.configure = followFrameConfigure;
  frameInterface.close = followClose;
  frameInterface.commit = followCommit;
  frameInterface.dismiss_popup = ignorePopups;
}

}  // namespace

std::string makeDecoratedToplevel(wl_surface* surface, const char* title) {
  window.surface = surface;
  fillInterfaces();
  window.decorations = libdecor_new(compositor.display, &decorationsInterface);
  if (window.decorations == nullptr)
    return windowFailureText(WindowFailure::outOfResources, "libdecor could not start");
  window.frame = libdecor_decorate(window.decorations, surface, &frameInterface, nullptr);
  if (window.frame == nullptr) return windowFailureText(WindowFailure::outOfResources, "libdecor made no frame");
  libdecor_frame_set_app_id(window.frame, plenaraApplicationId);
  libdecor_frame_set_title(window.frame, title);
  libdecor_frame_map(window.frame);
  while (!window.configured && window.failure.empty())
    if (!waitForCompositor()) return connectionLossFailure();
  return window.failure;
}

void setDecoratedFullScreen(bool fullScreen) {
  if (fullScreen)
    libdecor_frame_set_fullscreen(window.frame, nullptr);
  else
    libdecor_frame_unset_fullscreen(window.frame);
}

void limitDecoratedSize(int width, int height) { libdecor_frame_set_max_content_size(window.frame, width, height); }

void destroyDecoratedToplevel() {
  if (window.frame != nullptr) libdecor_frame_unref(window.frame);
  if (window.decorations != nullptr) libdecor_unref(window.decorations);
  window = {};
}

}  // namespace wayland
