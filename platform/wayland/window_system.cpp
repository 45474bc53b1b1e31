// Nothing here runs before `connect`: the module is loaded before the
// program's main, where there may be no compositor at all.
#include "platform/policy/window_system.h"

#include <wayland-client.h>

#include "platform/wayland/connection_loss.h"
#include "platform/wayland/event_wait.h"
#include "platform/wayland/start_end.h"
#include "platform/wayland/wayland_window.h"

namespace wayland {

WaylandWindow::~WaylandWindow() {
  endTheLimit(startLimit);
  stopFrameCallbacks(frames);
  closeEgl(egl);
  destroyToplevel(*this);
  stopWindowSize(*this);
  if (surface != nullptr) wl_surface_destroy(surface);
  stopKeyboard(keyboard);
  stopPointer(pointer);
  disconnectFromCompositor(compositor);
}

namespace {

WaylandWindow& waylandOf(WindowSystemState& state) { return static_cast<WaylandWindow&>(state); }

std::unique_ptr<WindowSystemState> newState() { return std::make_unique<WaylandWindow>(); }

MaybeWindowFailure connect(WindowSystemState& state, const WindowRequest&) {
  WaylandWindow& w = waylandOf(state);
  MaybeWindowFailure failure = connectToCompositor(w);
  return failure ? endTheStart(w, failure) : failure;
}

// The GL first, so that a compositor without a usable EGL shows no window
// at all; then the window, its size from the first configure, and the
// surface of that size. The position asked for is the compositor's to
// choose on Wayland.
MaybeWindowFailure makeTheWindow(WaylandWindow& w, const WindowRequest& request, const char* title,
                                 WindowGl& gl) {
  if (MaybeWindowFailure failure = openEgl(w, request.displayMode, gl)) return failure;
  w.surface = wl_compositor_create_surface(w.compositor.compositor);
  startWindowSize(w, request.width, request.height);
  if (MaybeWindowFailure failure = makeToplevel(w, title)) return failure;
  if (MaybeWindowFailure failure = makeEglSurface(w, pixelsAtScale(w.size.width, w.size.scale),
                                                  pixelsAtScale(w.size.height, w.size.scale)))
    return failure;
  applyWindowSize(w);
  return {};
}

MaybeWindowFailure makeWindow(WindowSystemState& state, const WindowRequest& request, const char* title,
                              WindowGl& gl) {
  WaylandWindow& w = waylandOf(state);
  return endTheStart(w, makeTheWindow(w, request, title, gl));
}

void takeEvents(WindowSystemState& state, WindowEvents& events, bool wait) {
  takeWaylandEvents(waylandOf(state), events, wait);
}

bool readyForFrame(WindowSystemState& state) { return waylandOf(state).frames.awaited == nullptr; }

void swapBuffers(WindowSystemState& state) {
  WaylandWindow& w = waylandOf(state);
  if (connectionIsLost(w)) return;
  askForFrameCallback(w);
  if (!swapEglBuffers(w.egl)) connectionIsLost(w);
}

// The compositor's last configure says whether the window fills the
// screen, whoever made it so.
void toggleFullScreen(WindowSystemState& state) {
  WaylandWindow& w = waylandOf(state);
  if (!connectionIsLost(w)) setToplevelFullScreen(w, !w.size.fullScreen);
}

void limitWindowSize(WindowSystemState& state, int largestWidth, int largestHeight) {
  WaylandWindow& w = waylandOf(state);
  if (connectionIsLost(w)) return;
  limitToplevelSize(w, unitsAtScale(largestWidth, w.size.scale), unitsAtScale(largestHeight, w.size.scale));
}

}  // namespace

extern const WindowSystem windowSystem = {.name = "wayland",
                                          .pacing = FramePacing::atSwap,
                                          .glInProcess = true,
                                          .newState = &newState,
                                          .connect = &connect,
                                          .makeWindow = &makeWindow,
                                          .takeEvents = &takeEvents,
                                          .readyForFrame = &readyForFrame,
                                          .swapBuffers = &swapBuffers,
                                          .toggleFullScreen = &toggleFullScreen,
                                          .limitWindowSize = &limitWindowSize,
                                          .handOverTurns = nullptr};

}  // namespace wayland
