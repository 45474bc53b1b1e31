// Where the seat's pointer was last over the window, in the window's
// pixels from its top left corner: the keyboard callback's x and y, as X
// gives them. 0, 0 until the pointer has come over the window.
#pragma once

#include <cstdint>

struct wl_seat;
struct wl_pointer;

namespace wayland {

struct WaylandWindow;

struct Pointer {
  wl_pointer* pointer = nullptr;
  std::int32_t x = 0, y = 0;  // in the surface's units, as wl_fixed_t
};

struct PointerPlace {
  int x = 0, y = 0;
};

void followPointer(WaylandWindow& w, wl_seat* seat, bool seatHasPointer);
PointerPlace pointerPlace(const WaylandWindow& w);
void stopPointer(Pointer& pointer);

}  // namespace wayland
