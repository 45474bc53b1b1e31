// Where the window is, and its size in pixels at its monitor's DPI, as a
// window of the size asked for is on Wayland at a scale: the program asks
// in units of 96 DPI (a scale of 1), and is told the size in pixels.
// Windows 10's per-monitor functions are used where the system has them;
// the binaries run on Windows 8 too, whose user32 has none of them, and
// there the DPI is the system's.
#pragma once

#include "platform/windows_api.h"

namespace win32_wgl {

// The DPI the window is drawn at.
UINT dpiOfWindow(HWND window);
// `units` at `dpi`, rounded halfway away from zero.
int pixelsAtDpi(int units, UINT dpi);
// The window's rectangle around a client area of `client`, with the frame of
// that style at that DPI.
RECT windowAround(RECT client, DWORD style, DWORD extendedStyle, UINT dpi);
// A system metric (SM_CXICON, say) at that DPI.
int metricAtDpi(int metric, UINT dpi);
// The window's client area in the screen's coordinates.
RECT clientOnScreen(HWND window);
// The monitor the window is on, or nearest to.
MONITORINFO monitorOf(HWND window);

}  // namespace win32_wgl
