#include "platform/win32_wgl/full_screen.h"

namespace win32_wgl {

namespace {

RECT monitorOf(HWND window) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcMonitor;
}

LONG framed(LONG style) { return static_cast<LONG>((static_cast<DWORD>(style) & ~WS_POPUP) | framedStyle); }

bool fillsItsMonitor(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const RECT monitor = monitorOf(window);
  return client.left <= monitor.left && client.top <= monitor.top && client.right >= monitor.right &&
         client.bottom >= monitor.bottom;
}

// Saves the style and placement to give back: a window that lost its frame
// to an F11 whose full screen was left otherwise gets its frame back too.
void fill(Win32Window& w) {
  const LONG style = GetWindowLongW(w.window, GWL_STYLE);
  w.windowed.placement.length = sizeof w.windowed.placement;
  w.windowed.saved = GetWindowPlacement(w.window, &w.windowed.placement) != 0;
  w.windowed.style = (style & WS_CAPTION) != 0 ? style : framed(style);
  const RECT monitor = monitorOf(w.window);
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
