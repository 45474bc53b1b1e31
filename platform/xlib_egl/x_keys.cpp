#include "platform/xlib_egl/x_keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>

#include "platform/policy/key_bytes.h"
#include "platform/xlib_egl/xlib_window.h"

namespace xlib_egl {

namespace {

// What XLookupString typed: one byte is the character itself (ASCII, or
// Latin-1 in a locale of one byte a character, as C's); more are the
// locale's UTF-8. A control code (CTRL+C) is no character of the contract.
int typedByte(const char* text, int length) {
  if (length == 1) return keyByteOfCharacter(static_cast<unsigned char>(text[0]));
  if (length > 1) return keyByteOfText(text);
  return -1;
}

}  // namespace

void detectKeyRepeats(XlibWindow& x) {
  Bool supported = False;
  XkbSetDetectableAutoRepeat(x.display, True, &supported);
}

void followKeyPress(XlibWindow& x, XKeyEvent& key) {
  char text[16] = {};
  KeySym keysym = NoSymbol;
  const int length = XLookupString(&key, text, sizeof text - 1, &keysym, nullptr);
  if (keysym == XK_F11) {
    if (x.heldFullScreenKey != key.keycode) x.heard.push_back(eventOf(WindowEvent::Kind::fullScreen));
    x.heldFullScreenKey = key.keycode;
    return;
  }
  const int byte = typedByte(text, length);
  if (byte >= 0) x.heard.push_back(keyEvent(static_cast<unsigned char>(byte), key.x, key.y));
}

void followKeyRelease(XlibWindow& x, const XKeyEvent& key) {
  if (x.heldFullScreenKey == key.keycode) x.heldFullScreenKey = 0;
}

void forgetHeldKeys(XlibWindow& x) { x.heldFullScreenKey = 0; }

}  // namespace xlib_egl
