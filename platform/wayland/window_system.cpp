// Nothing here runs before `connect`: the module is loaded before the
// program's main, where there may be no compositor at all.
#include "platform/policy/window_system.h"

#include <wayland-client.h>

#include "platform/wayland/compositor.h"
#include "platform/wayland/connection_loss.h"
#include "platform/wayland/egl_window.h"
#include "platform/wayland/event_wait.h"
#include "platform/wayland/frame_callback.h"
#include "platform/wayland/keyboard.h"
#include "platform/wayland/pointer.h"
#include "platform/wayland/toplevel.h"
#include "platform/wayland/window_size.h"

namespace wayland {

namespace {

wl_surface* surface = nullptr;

void disconnect() {
  stopFrameCallbacks();
  closeEgl();
  destroyToplevel();
  stopWindowSize();
  if (surface != nullptr) wl_surface_destroy(surface);
  surface = nullptr;
  stopKeyboard();
  stopPointer();
  disconnectFromCompositor();
  dropQueuedEvents();
  forgetConnectionLoss();
}

std::string connect(const WindowRequest&) {
  std::string failure = connectToCompositor();
  if (!failure.empty()) disconnect();
  return failure;
}

// The GL first, so that a compositor without a usable EGL shows no window
// at all; then the window, its size from the first configure, and the
// surface of that size. The position asked for is the compositor's to
// choose on Wayland.
std::string makeWindow(const WindowRequest& request, const char* title, WindowGl& gl) {
  std::string failure = openEgl(compositor.display, request.displayMode, gl);
  if (!failure.empty()) return failure;
  surface = wl_compositor_create_surface(compositor.compositor);
  startWindowSize(surface, request.width, request.height);
  failure = makeToplevel(surface, title);
  if (!failure.empty()) return failure;
  failure = makeEglSurface(surface, pixelsAtScale(windowSize.width, windowSize.scale),
                           pixelsAtScale(windowSize.height, windowSize.scale));
  if (!failure.empty()) return failure;
  applyWindowSize();
  return {};
}

bool readyForFrame() { return !frameCallbackAwaited(); }

void swapBuffers() {
  if (connectionIsLost()) return;
  askForFrameCallback(surface);
  if (!swapEglBuffers()) connectionIsLost();
}

// The compositor's last configure says whether the window fills the
// screen, whoever made it so.
void toggleFullScreen() {
  if (!connectionIsLost()) setToplevelFullScreen(!windowSize.fullScreen);
}

void limitWindowSize(int largestWidth, int largestHeight) {
  if (connectionIsLost()) return;
  limitToplevelSize(unitsAtScale(largestWidth, windowSize.scale), unitsAtScale(largestHeight, windowSize.scale));
}

}  // namespace

extern const WindowSystem windowSystem = {"wayland",          true,           &connect,       &makeWindow,
                                          &takeWaylandEvents, &readyForFrame, &swapBuffers,   &toggleFullScreen,
                                          &limitWindowSize,   &disconnect};

}  // namespace wayland
