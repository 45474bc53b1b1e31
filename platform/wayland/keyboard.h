// The seat's keyboard through xkbcommon: each key that types a character
// goes to the program as its byte, held keys repeat at the rate and after
// the delay the compositor gives (wl_keyboard.repeat_info), and F11 asks
// for full screen.
#pragma once

#include <cstdint>

struct wl_seat;

namespace wayland {

// Follows the seat's keyboard and pointer as the seat says it has them.
void listenToSeat(wl_seat* seat);
// When the held key repeats next on CLOCK_MONOTONIC, in nanoseconds; -1
// when no key is held.
std::int64_t nextKeyRepeat();
// Puts the repeats due by `now` on the queue.
void repeatDueKeys(std::int64_t now);
void stopKeyboard();

}  // namespace wayland
