#include "platform/win32_wgl/window_geometry.h"

namespace win32_wgl {

namespace {

// A function of user32 by its name, or null where this Windows has none.
template <typename Function>
Function user32Function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

UINT dpiOfWindow(HWND window) {
  static const auto forWindow = user32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  if (forWindow != nullptr) {
    const UINT dpi = forWindow(window);
    if (dpi != 0) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

int pixelsAtDpi(int units, UINT dpi) { return MulDiv(units, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

RECT windowAround(RECT client, DWORD style, DWORD extendedStyle, UINT dpi) {
  static const auto forDpi = user32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT around = client;
  if (forDpi == nullptr || !forDpi(&around, style, FALSE, extendedStyle, dpi)) {
    around = client;
    AdjustWindowRectEx(&around, style, FALSE, extendedStyle);
  }
  return around;
}

int metricAtDpi(int metric, UINT dpi) {
  static const auto forDpi = user32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
  return forDpi != nullptr ? forDpi(metric, dpi) : GetSystemMetrics(metric);
}

RECT clientOnScreen(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

MONITORINFO monitorOf(HWND window) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor;
}

}  // namespace win32_wgl
