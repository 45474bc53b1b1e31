// Where the seat's pointer was last over the window, in the window's
// pixels from its top left corner: the keyboard callback's x and y, as X
// gives them. 0, 0 until the pointer has come over the window.
#pragma once

struct wl_seat;

namespace wayland {

struct PointerPlace {
  int x = 0, y = 0;
};

void followPointer(wl_seat* seat, bool seatHasPointer);
PointerPlace pointerPlace();
void stopPointer();

}  // namespace wayland
