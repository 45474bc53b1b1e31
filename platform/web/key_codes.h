// The character code a browser's key event stands for, as the keyboard
// callback takes it: what the key types (a printable character of Latin-1),
// RETURN 13, ESC 27, BACKSPACE 8, DELETE 127; or -1 for a key the page
// leaves to the browser: one with CTRL, ALT or META held (the browser's
// shortcuts), and a key that types nothing (TAB, the arrows, F1 to F12).
#pragma once

// `key` is the event's KeyboardEvent.key, in UTF-8.
int characterCode(const char* key, bool ctrl, bool alt, bool meta);
