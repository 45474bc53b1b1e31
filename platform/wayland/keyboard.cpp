#include "platform/wayland/keyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

#include "platform/policy/frame_pace.h"
#include "platform/policy/key_bytes.h"
#include "platform/wayland/event_wait.h"
#include "platform/wayland/wayland_window.h"

namespace wayland {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

void dropKeymap(Keyboard& keyboard) {
  if (keyboard.state != nullptr) xkb_state_unref(keyboard.state);
  if (keyboard.keymap != nullptr) xkb_keymap_unref(keyboard.keymap);
  keyboard.state = nullptr;
  keyboard.keymap = nullptr;
}

void followKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
  Keyboard& keyboard = windowOf(data).keyboard;
  dropKeymap(keyboard);
  void* text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                                                           : MAP_FAILED;
  close(fd);
  if (text == MAP_FAILED) return;
  // The text within the size the compositor gave, whether or not it ends
  // in a NUL there.
  const auto* keymap = static_cast<const char*>(text);
  keyboard.keymap = xkb_keymap_new_from_buffer(keyboard.context, keymap, strnlen(keymap, size),
                                               XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keyboard.keymap != nullptr) keyboard.state = xkb_state_new(keyboard.keymap);
}

// The code of what the key types now, with the modifiers held now; -1 for
// none.
int typedByte(const Keyboard& keyboard, xkb_keycode_t key) {
  char text[16];
  const int length = xkb_state_key_get_utf8(keyboard.state, key, text, sizeof text);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return -1;
  return keyByteOfText(text);
}

void queueKey(WaylandWindow& w, int byte) {
  const PointerPlace place = pointerPlace(w);
  queueEvent(w, keyEvent(static_cast<unsigned char>(byte), place.x, place.y));
}

// A key pressed: its character, or full screen for F11. The key repeats
// while it is held, as X's autorepeat does, unless it types nothing; F11
// does not, so that holding it does not flip the window back and forth.
void pressKey(WaylandWindow& w, xkb_keycode_t key) {
  Keyboard& keyboard = w.keyboard;
  keyboard.repeat.held = false;
  if (xkb_state_key_get_one_sym(keyboard.state, key) == XKB_KEY_F11) {
    queueEvent(w, eventOf(WindowEvent::Kind::fullScreen));
    return;
  }
  const int byte = typedByte(keyboard, key);
  if (byte < 0) return;
  queueKey(w, byte);
  if (keyboard.repeat.rate <= 0 || !xkb_keymap_key_repeats(keyboard.keymap, key)) return;
  keyboard.repeat.held = true;
  keyboard.repeat.key = key;
  keyboard.repeat.next = monotonicNow() + keyboard.repeat.delay * nanosecondsPerMillisecond;
}

void followKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
  WaylandWindow& w = windowOf(data);
  Keyboard& keyboard = w.keyboard;
  if (keyboard.state == nullptr) return;
  const xkb_keycode_t code = key + 8;  // evdev's numbers, as xkbcommon counts them
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
    pressKey(w, code);
  else if (keyboard.repeat.held && keyboard.repeat.key == code)
    keyboard.repeat.held = false;
}

void followModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                     std::uint32_t locked, std::uint32_t group) {
  Keyboard& keyboard = windowOf(data).keyboard;
  if (keyboard.state != nullptr) xkb_state_update_mask(keyboard.state, depressed, latched, locked, 0, 0, group);
}

void followRepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
  Keyboard& keyboard = windowOf(data).keyboard;
  keyboard.repeat.rate = rate;
  keyboard.repeat.delay = delay;
}

void followEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
// Keys held when the window loses the keyboard are not the window's any more.
void followLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) { windowOf(data).keyboard.repeat.held = false; }

const wl_keyboard_listener keyboardListener = {followKeymap, followEnter,     followLeave,
                                               followKey,    followModifiers, followRepeatInfo};

void startKeyboard(WaylandWindow& w, wl_seat* seat) {
  Keyboard& keyboard = w.keyboard;
  keyboard.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  keyboard.keyboard = wl_seat_get_keyboard(seat);
  wl_keyboard_add_listener(keyboard.keyboard, &keyboardListener, &w);
}

void followCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  WaylandWindow& w = windowOf(data);
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (hasKeyboard && w.keyboard.keyboard == nullptr) startKeyboard(w, seat);
  if (!hasKeyboard) stopKeyboard(w.keyboard);
  followPointer(w, seat, (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0);
}

void ignoreName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {followCapabilities, ignoreName};

}  // namespace

void listenToSeat(WaylandWindow& w, wl_seat* seat) { wl_seat_add_listener(seat, &seatListener, &w); }

std::int64_t nextKeyRepeat(const Keyboard& keyboard) { return keyboard.repeat.held ? keyboard.repeat.next : -1; }

void repeatDueKeys(WaylandWindow& w, std::int64_t now) {
  Keyboard& keyboard = w.keyboard;
  KeyRepeat& repeat = keyboard.repeat;
  if (!repeat.held || now < repeat.next || keyboard.state == nullptr) return;
  if (repeat.rate <= 0) {  // the compositor stopped the repeats meanwhile
    repeat.held = false;
    return;
  }
  if (const int byte = typedByte(keyboard, repeat.key); byte >= 0) queueKey(w, byte);
  // One repeat however late: no burst makes up for a loop that was busy.
  const std::int64_t interval = 1'000'000'000 / repeat.rate;
  repeat.next += interval;
  if (repeat.next <= now) repeat.next = now + interval;
}

void stopKeyboard(Keyboard& keyboard) {
  if (keyboard.keyboard == nullptr) return;
  wl_keyboard_release(keyboard.keyboard);
  dropKeymap(keyboard);
  xkb_context_unref(keyboard.context);
  keyboard = {};
}

}  // namespace wayland
