// The keyboard through Xlib: a key that types a character goes to the
// program as its byte (platform/policy/key_bytes.h), as X's autorepeat
// repeats it, and F11 asks for full screen, once however long it is held.
#pragma once

#include <X11/Xlib.h>

namespace xlib_egl {

struct XlibWindow;

// Has the server tell a key held down by its presses alone, without a
// release before each repeat, where its keyboard extension can.
void detectKeyRepeats(XlibWindow& x);
void followKeyPress(XlibWindow& x, XKeyEvent& key);
void followKeyRelease(XlibWindow& x, const XKeyEvent& key);
// The window lost the keyboard: keys held are not its any more.
void forgetHeldKeys(XlibWindow& x);

}  // namespace xlib_egl
