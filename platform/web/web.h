// Internals of the web backend: tinygl.library in a web page, linked into
// the program. The page's canvas is the window and WebGL 2 its GL, through
// the fixed-function core. Two window systems of the policy draw on it:
//   - "web", the page as a user sees it (web_canvas.cpp): the canvas at
//     its size on the page in device pixels, the document's keys and the
//     page's buttons, the browser's animation frames taking the loop's
//     turns at the pace of 60 a second; where the browser takes the WebGL
//     context away, nothing is drawn and the animation stands still, and
//     when it comes back the program goes on where it was;
//   - "web_script", for tests (web_script.cpp): with TINYGL_WEB_SCRIPT in
//     the program's environment (the page sets it from its URL), a scripted
//     run (scripted_events.h) in a canvas of the script's size, whose frames
//     are handed to the page, which keeps them by number.
// The page hears of every key the program is given (Module.onKeyGiven), so
// that it can say what the program shows.
#pragma once

#include <emscripten/html5.h>

#include "platform/policy/window_system.h"

namespace web {

inline constexpr const char* canvas = "#canvas";

// A WebGL 2 context on the canvas, with the buffers the display mode asks
// for, made current; the window's title is the page's.
MaybeWindowFailure makeCanvasContext(unsigned int displayMode, const char* title,
                                     EMSCRIPTEN_WEBGL_CONTEXT_HANDLE& webgl);
void destroyCanvasContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl);

// Full screen and the window's largest size are the browser's in a page.
inline void leaveTheScreenToThePage(WindowSystemState&) {}
inline void leaveTheSizeToThePage(WindowSystemState&, int, int) {}

extern const WindowSystem canvasWindowSystem;
extern const WindowSystem scriptWindowSystem;

}  // namespace web

// The page's buttons, and its tests: a key code for the keyboard callback,
// as a key event gives it; the frames drawn so far.
extern "C" void plenaraPressKey(int code);
extern "C" long plenaraFramesDrawn();
// The canvas's size on the page, or the device pixel ratio, changed.
extern "C" void plenaraFollowCanvasSize();
