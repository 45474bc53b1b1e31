/*
 * Holds the position given by the latest enter or motion event in surface units, and converts it
 * to pixels only when pointerPlace is called, so a later change of scale also applies to a
 * position already held. followPointer takes the wl_pointer, or drops it with its position, as the
 * seat's capability comes and goes.
 */
#include "platform/wayland/pointer.h"

#include <wayland-client.h>

#include <cstdint>

#include "platform/wayland/window_size.h"

namespace wayland {

namespace {

struct Pointer {
  wl_pointer* pointer = nullptr;
  wl_fixed_t x = 0, y = 0;  // in the surface's units
};
Pointer pointer;

void followEnter(void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
  pointer.x = x;
  pointer.y = y;
}
void followMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  pointer.x = x;
  pointer.y = y;
}
// The position stays where it was on leave. These empty handlers are needed because libwayland
// aborts on an event whose listener entry is null.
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

void followPointer(wl_seat* seat, bool seatHasPointer) {
  // Capabilities may be announced again unchanged, so a pointer already held is kept.
  if (seatHasPointer && pointer.pointer == nullptr) {
    pointer.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer.pointer, &pointerListener, nullptr);
  } else if (!seatHasPointer) {
    stopPointer();
  }
}

PointerPlace pointerPlace() {
  // The fraction of a unit is dropped before scaling: 10.75 at 180/120 becomes 10, then 15 pixels.
  return {pixelsAtScale(wl_fixed_to_int(pointer.x), windowSize.scale),
          pixelsAtScale(wl_fixed_to_int(pointer.y), windowSize.scale)};
}

void stopPointer() {
  if (pointer.pointer != nullptr) wl_pointer_release(pointer.pointer);
  pointer = {};
}

}  // namespace wayland
