#include "platform/wayland/pointer.h"

#include <wayland-client.h>

#include <cstdint>

#include "platform/wayland/wayland_window.h"

namespace wayland {

namespace {

void followEnter(void* data, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
  Pointer& pointer = *static_cast<Pointer*>(data);
  pointer.x = x;
  pointer.y = y;
}
void followMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  Pointer& pointer = *static_cast<Pointer*>(data);
  pointer.x = x;
  pointer.y = y;
}
void ignoreLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void ignoreButton(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void ignoreAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void ignoreFrame(void*, wl_pointer*) {}
void ignoreAxisSource(void*, wl_pointer*, std::uint32_t) {}
void ignoreAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void ignoreAxisSteps(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

// The order is the protocol's; ignoreAxisSteps fills both axis_discrete and axis_value120, whose
// arguments have the same types.
const wl_pointer_listener pointerListener = {followEnter, ignoreLeave,      followMotion,   ignoreButton,
                                             ignoreAxis,  ignoreFrame,      ignoreAxisSource, ignoreAxisStop,
                                             ignoreAxisSteps, ignoreAxisSteps};

}  // namespace

void followPointer(WaylandWindow& w, wl_seat* seat, bool seatHasPointer) {
  Pointer& pointer = w.pointer;
  if (seatHasPointer && pointer.pointer == nullptr) {
    pointer.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer.pointer, &pointerListener, &pointer);
  } else if (!seatHasPointer) {
    stopPointer(pointer);
  }
}

PointerPlace pointerPlace(const WaylandWindow& w) {
  return {pixelsAtScale(wl_fixed_to_int(w.pointer.x), w.size.scale),
          pixelsAtScale(wl_fixed_to_int(w.pointer.y), w.size.scale)};
}

void stopPointer(Pointer& pointer) {
  if (pointer.pointer != nullptr) wl_pointer_release(pointer.pointer);
  pointer = {};
}

}  // namespace wayland
