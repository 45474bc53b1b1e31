// The state of the Wayland window system, in one object that the window
// policy owns (window_system.h): the connection and what the compositor
// offers, the seat's keyboard and pointer, the surface with its size and
// scale, the toplevel, the GL on it, and what the dispatch has heard. Each
// part's procedures take the whole, as the compositor's events may touch
// any of it; its listeners get it as their data.
#pragma once

#include <wayland-client.h>

#include "platform/policy/window_system.h"
#include "platform/wayland/compositor.h"
#include "platform/wayland/decorated_toplevel.h"
#include "platform/wayland/egl_window.h"
#include "platform/wayland/frame_callback.h"
#include "platform/wayland/keyboard.h"
#include "platform/wayland/pointer.h"
#include "platform/wayland/start_limit.h"
#include "platform/wayland/toplevel.h"
#include "platform/wayland/window_size.h"

namespace wayland {

struct WaylandWindow final : WindowSystemState {
  Compositor compositor;
  StartLimit startLimit;  // from the connection to the window made
  Keyboard keyboard;
  Pointer pointer;
  wl_surface* surface = nullptr;
  WindowSize size;
  ScaleFollowing scaleFollowing;
  Toplevel toplevel;
  DecoratedToplevel decorated;
  EglWindow egl;
  FrameCallbacks frames;
  WindowEvents queued;  // heard in the dispatch, for the policy to take
  bool lost = false;    // the connection failed, and that has been told

  // Ends the start's time limit, then lets go of the window, then of the
  // connection.
  ~WaylandWindow() override;
};

inline WaylandWindow& windowOf(void* listenerData) { return *static_cast<WaylandWindow*>(listenerData); }

}  // namespace wayland
