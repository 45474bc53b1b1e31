// The seat's keyboard through xkbcommon: each key that types a character
// goes to the program as its byte, held keys repeat at the rate and after
// the delay the compositor gives (wl_keyboard.repeat_info), and F11 asks
// for full screen.
#pragma once

#include <cstdint>

struct wl_seat;
struct wl_keyboard;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace wayland {

struct WaylandWindow;

struct KeyRepeat {
  int rate = 25;    // a second; 0: keys do not repeat
  int delay = 600;  // milliseconds before the first repeat
  bool held = false;
  std::uint32_t key = 0;  // xkbcommon's code of the held key
  std::int64_t next = 0;
};

struct Keyboard {
  wl_keyboard* keyboard = nullptr;
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  KeyRepeat repeat;
};

// Follows the seat's keyboard and pointer as the seat says it has them.
void listenToSeat(WaylandWindow& w, wl_seat* seat);
// When the held key repeats next on CLOCK_MONOTONIC, in nanoseconds; -1
// when no key is held.
std::int64_t nextKeyRepeat(const Keyboard& keyboard);
// Puts the repeats due by `now` on the queue.
void repeatDueKeys(WaylandWindow& w, std::int64_t now);
void stopKeyboard(Keyboard& keyboard);

}  // namespace wayland
