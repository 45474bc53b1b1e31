#include "platform/win32_wgl/full_screen.h"

namespace win32_wgl {

namespace {

RECT monitorOf(HWND window) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcMonitor;
}

bool fillsItsMonitor(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const RECT monitor = monitorOf(window);
  return client.left <= monitor.left && client.top <= monitor.top && client.right >= monitor.right &&
         client.bottom >= monitor.bottom;
}

void fill(Win32Window& w) {
  const LONG style = GetWindowLongW(w.window, GWL_STYLE);
  w.windowed.saved = GetWindowPlacement(w.window, &w.windowed.placement) != 0;
  w.windowed.style = style;
  const RECT monitor = monitorOf(w.window);
  SetWindowLongW(w.window, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(style) & ~WS_OVERLAPPEDWINDOW) | WS_POPUP));
  SetWindowPos(w.window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
               monitor.bottom - monitor.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

// Its style and placement from before it filled the monitor; where it was
// made to fill it otherwise, the frame and the place it has when it is not
// maximised or minimised.
void giveBack(Win32Window& w) {
  const LONG style = GetWindowLongW(w.window, GWL_STYLE);
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  GetWindowPlacement(w.window, &placement);
  const DWORD framed = (static_cast<DWORD>(style) & ~WS_POPUP) | framedStyle;
  SetWindowLongW(w.window, GWL_STYLE, w.windowed.saved ? w.windowed.style : static_cast<LONG>(framed));
  if (w.windowed.saved) placement = w.windowed.placement;
  placement.showCmd = placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  SetWindowPlacement(w.window, &placement);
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
