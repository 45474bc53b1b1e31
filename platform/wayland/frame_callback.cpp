/*
 * Holds at most one outstanding callback and a count of those that came. The request takes effect
 * with the surface's next commit, so it has to precede the swap; the done event clears the pointer
 * and raises the count.
 */
#include "platform/wayland/frame_callback.h"

#include <wayland-client.h>

#include <cstdint>

namespace wayland {

namespace {

wl_callback* awaited = nullptr;
unsigned long come = 0;

void followFrameDone(void*, wl_callback* callback, std::uint32_t) {
  wl_callback_destroy(callback);
  if (callback == awaited) awaited = nullptr;
  ++come;
}

const wl_callback_listener frameListener = {followFrameDone};

}  // namespace

void askForFrameCallback(wl_surface* surface) {
  if (awaited != nullptr) return;  // the one asked for still stands for this frame
  awaited = wl_surface_frame(surface);
  wl_callback_add_listener(awaited, &frameListener, nullptr);
}

bool frameCallbackAwaited() { return awaited != nullptr; }

unsigned long frameCallbacksCome() { return come; }

// Destroying the proxy keeps a late done event from reaching followFrameDone.
void stopFrameCallbacks() {
  if (awaited != nullptr) wl_callback_destroy(awaited);
  awaited = nullptr;
}

}  // namespace wayland
