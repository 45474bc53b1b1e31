#include "platform/wayland/frame_callback.h"

#include <wayland-client.h>

#include <cstdint>

#include "platform/wayland/wayland_window.h"

namespace wayland {

namespace {

void followFrameDone(void* data, wl_callback* callback, std::uint32_t) {
  FrameCallbacks& frames = *static_cast<FrameCallbacks*>(data);
  wl_callback_destroy(callback);
  if (callback == frames.awaited) frames.awaited = nullptr;
  ++frames.come;
}

const wl_callback_listener frameListener = {followFrameDone};

}  // namespace

void askForFrameCallback(WaylandWindow& w) {
  if (w.frames.awaited != nullptr) return;  // the one asked for still stands for this frame
  w.frames.awaited = wl_surface_frame(w.surface);
  wl_callback_add_listener(w.frames.awaited, &frameListener, &w.frames);
}

void stopFrameCallbacks(FrameCallbacks& frames) {
  if (frames.awaited != nullptr) wl_callback_destroy(frames.awaited);
  frames.awaited = nullptr;
}

}  // namespace wayland
