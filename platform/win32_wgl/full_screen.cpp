#include "platform/win32_wgl/full_screen.h"

#include "platform/win32_wgl/window_geometry.h"

namespace win32_wgl {

namespace {

RECT monitorRect(HWND window) { return monitorOf(window).rcMonitor; }

LONG framed(LONG style) { return static_cast<LONG>((static_cast<DWORD>(style) & ~WS_POPUP) | framedStyle); }

bool fillsItsMonitor(HWND window) {
  const RECT client = clientOnScreen(window);
  const RECT monitor = monitorRect(window);
  return client.left <= monitor.left && client.top <= monitor.top && client.right >= monitor.right &&
         client.bottom >= monitor.bottom;
}

// A window that lost its frame to an F11 whose full screen was left
// otherwise (a window manager's key under Wine) is given back its frame
// around the client area it has: the placement to give back is that of the
// framed window. A placement is in the work area's coordinates.
void frameThePlacement(const Win32Window& w, WINDOWPLACEMENT& placement) {
  const MONITORINFO monitor = monitorOf(w.window);
  RECT around = windowAround(clientOnScreen(w.window), framedStyle,
                             static_cast<DWORD>(GetWindowLongW(w.window, GWL_EXSTYLE)), w.dpi);
  OffsetRect(&around, monitor.rcMonitor.left - monitor.rcWork.left, monitor.rcMonitor.top - monitor.rcWork.top);
  placement.rcNormalPosition = around;
}

// Saves the style and placement to give back.
void fill(Win32Window& w) {
  const LONG style = GetWindowLongW(w.window, GWL_STYLE);
  w.windowed.placement.length = sizeof w.windowed.placement;
  w.windowed.saved = GetWindowPlacement(w.window, &w.windowed.placement) != 0;
  w.windowed.style = (style & WS_CAPTION) != 0 ? style : framed(style);
  if ((style & WS_CAPTION) == 0 && (style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0)
    frameThePlacement(w, w.windowed.placement);
  const RECT monitor = monitorRect(w.window);
  SetWindowLongW(w.window, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(style) & ~WS_OVERLAPPEDWINDOW) | WS_POPUP));
  SetWindowPos(w.window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
               monitor.bottom - monitor.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

// Its style and placement from before it filled the monitor; where it was
// made to fill it otherwise (by a window manager under Wine, which moves
// and sizes it to do so), the frame, and the place and size the program
// asked for.
void giveBack(Win32Window& w) {
  if (!w.windowed.saved) {
    SetWindowLongW(w.window, GWL_STYLE, framed(GetWindowLongW(w.window, GWL_STYLE)));
    const RECT& asked = w.askedPlace;
    SetWindowPos(w.window, nullptr, asked.left, asked.top, asked.right - asked.left, asked.bottom - asked.top,
                 SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    return;
  }
  SetWindowLongW(w.window, GWL_STYLE, w.windowed.style);
  SetWindowPlacement(w.window, &w.windowed.placement);
  SetWindowPos(w.window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  w.windowed.saved = false;
}

}  // namespace

void toggleWindowFullScreen(Win32Window& w) {
  if (fillsItsMonitor(w.window))
    giveBack(w);
  else
    fill(w);
}

}  // namespace win32_wgl
