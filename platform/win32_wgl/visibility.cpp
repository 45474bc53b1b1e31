#include "platform/win32_wgl/visibility.h"

#include "platform/policy/frame_pace.h"
#include "platform/win32_wgl/window_geometry.h"

namespace win32_wgl {

namespace {

using DwmWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
constexpr DWORD dwmCloaked = 14;  // DWMWA_CLOAKED: on another virtual desktop, say

// Whether the compositor shows the window nowhere though it is visible;
// asked of dwmapi where the system has it (Windows 8 on).
bool isCloaked(HWND window) {
  static const auto attribute = [] {
    const HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return dwm != nullptr ? reinterpret_cast<DwmWindowAttribute>(
                                reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
                          : nullptr;
  }();
  DWORD cloaked = 0;
  return attribute != nullptr && attribute(window, dwmCloaked, &cloaked, sizeof cloaked) == S_OK && cloaked != 0;
}

// Whether a layered window is opaque all over: one that blends by its own
// pixels, or by a colour key, may let the window below show through.
bool layeredIsOpaque(HWND window) {
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags)) return false;
  return (flags & LWA_COLORKEY) == 0 && ((flags & LWA_ALPHA) == 0 || alpha == 255);
}

bool hidesWhatIsBelow(HWND window) {
  if (!IsWindowVisible(window) || IsIconic(window) || isCloaked(window)) return false;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (style & WS_EX_TRANSPARENT) return false;
  return (style & WS_EX_LAYERED) == 0 || layeredIsOpaque(window);
}

// The part of a window that hides what is below it: its region where it
// has one (a shaped window), else its rectangle.
HRGN areaOf(HWND window) {
  RECT place = {};
  GetWindowRect(window, &place);
  HRGN area = CreateRectRgn(0, 0, 0, 0);
  if (area != nullptr && GetWindowRgn(window, area) != ERROR) {
    OffsetRgn(area, place.left, place.top);
    return area;
  }
  if (area != nullptr) DeleteObject(area);
  return CreateRectRgnIndirect(&place);
}

// The client area on the screen less every window above it; none left is
// covered. A client area off the screen altogether is not covered but off
// the screen.
bool isCovered(HWND window) {
  const RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  const RECT client = clientOnScreen(window);
  RECT seen = {};
  if (!IntersectRect(&seen, &client, &screen)) return false;
  HRGN left = CreateRectRgnIndirect(&seen);
  if (left == nullptr) return false;
  bool covered = false;
  for (HWND above = GetWindow(window, GW_HWNDPREV); above != nullptr && !covered;
       above = GetWindow(above, GW_HWNDPREV)) {
    if (!hidesWhatIsBelow(above)) continue;
    HRGN area = areaOf(above);
    if (area == nullptr) continue;
    covered = CombineRgn(left, left, area, RGN_DIFF) == NULLREGION;
    DeleteObject(area);
  }
  DeleteObject(left);
  return covered;
}

}  // namespace

void followVisibility(Win32Window& w, bool lookAtCover) {
  WindowVisibility now = w.visibility;
  now.hidden = IsIconic(w.window) || !IsWindowVisible(w.window);
  const RECT client = clientOnScreen(w.window);
  now.offScreen = !now.hidden && MonitorFromRect(&client, MONITOR_DEFAULTTONULL) == nullptr;
  if (lookAtCover) {
    now.covered = !now.hidden && !now.offScreen && isCovered(w.window);
    w.coverCheckedAt = monotonicNow();
  }
  if (now.hidden == w.visibility.hidden && now.covered == w.visibility.covered &&
      now.offScreen == w.visibility.offScreen)
    return;
  w.visibility = now;
  w.queued.push_back(visibilityEvent(now));
}

void followVisibilityInTime(Win32Window& w) {
  constexpr std::int64_t interval = std::int64_t{coverCheckMilliseconds} * 1'000'000;
  followVisibility(w, monotonicNow() - w.coverCheckedAt >= interval);
}

}  // namespace win32_wgl
