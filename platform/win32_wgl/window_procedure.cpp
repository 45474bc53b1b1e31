#include "platform/win32_wgl/window_procedure.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>

#include "platform/policy/key_bytes.h"
#include "platform/win32_wgl/window_geometry.h"
#include "platform/win32_wgl/visibility.h"

namespace win32_wgl {

namespace {

// With the pointer's place in the window's pixels when the message came.
void queueKey(Win32Window& w, int byte) {
  const DWORD place = GetMessagePos();
  POINT pointer = {GET_X_LPARAM(place), GET_Y_LPARAM(place)};
  ScreenToClient(w.window, &pointer);
  w.queued.push_back(keyEvent(static_cast<unsigned char>(byte), pointer.x, pointer.y));
}

// WM_CHAR gives UTF-16: a character beyond the BMP comes in two halves.
void heardCharacter(Win32Window& w, WPARAM unit) {
  const auto half = static_cast<wchar_t>(unit);
  if (IS_HIGH_SURROGATE(half)) {
    w.highSurrogate = half;
    return;
  }
  unsigned int character = half;
  if (IS_LOW_SURROGATE(half)) {
    if (w.highSurrogate == 0) return;
    character = 0x10000u + ((static_cast<unsigned int>(w.highSurrogate) - 0xD800u) << 10) + (half - 0xDC00u);
  }
  w.highSurrogate = 0;
  const int byte = keyByteOfCharacter(character);
  if (byte >= 0) queueKey(w, byte);
}

// Keys that type no WM_CHAR: F11 is the library's (once per press, not
// repeated while held), and DELETE types 127, as it does on X.
void heardKeyDown(Win32Window& w, WPARAM key, LPARAM flags) {
  const bool repeated = (flags & (LPARAM{1} << 30)) != 0;
  if (key == VK_F11 && !repeated) w.queued.push_back(eventOf(WindowEvent::Kind::fullScreen));
  if (key == VK_DELETE) queueKey(w, 127);
}

void heardSize(Win32Window& w, WPARAM kind, LPARAM size) {
  if (kind != SIZE_MINIMIZED) w.queued.push_back(reshapeEvent(LOWORD(size), HIWORD(size)));
  followVisibility(w, false);
}

void painted(Win32Window& w) {
  PAINTSTRUCT paint;
  BeginPaint(w.window, &paint);
  EndPaint(w.window, &paint);
  w.queued.push_back(eventOf(WindowEvent::Kind::expose));
}

// The largest size asked for, as a size of the whole window, within the
// largest Windows allows.
void limitSize(const Win32Window& w, MINMAXINFO& limits) {
  if (w.largestWidth <= 0 || w.largestHeight <= 0) return;
  const RECT around =
      windowAround({0, 0, w.largestWidth, w.largestHeight}, static_cast<DWORD>(GetWindowLongW(w.window, GWL_STYLE)),
                   static_cast<DWORD>(GetWindowLongW(w.window, GWL_EXSTYLE)), w.dpi);
  limits.ptMaxTrackSize.x = std::min(limits.ptMaxTrackSize.x, around.right - around.left);
  limits.ptMaxTrackSize.y = std::min(limits.ptMaxTrackSize.y, around.bottom - around.top);
}

// Moved to a monitor of another DPI: the size Windows suggests for it,
// whose WM_SIZE is the reshape.
void followDpi(Win32Window& w, WPARAM dpis, LPARAM suggested) {
  w.dpi = LOWORD(dpis);
  const RECT& place = *reinterpret_cast<const RECT*>(suggested);
  SetWindowPos(w.window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// What the window does with a message itself; nothing for Windows' own
// handling.
std::optional<LRESULT> hear(Win32Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      heardCharacter(w, wParam);
      return 0;
    case WM_KEYDOWN:
      heardKeyDown(w, wParam, lParam);
      return 0;
    // F10 alone, and ALT pressed and let go alone, would open the window's
    // menu, whose loop holds the frames until a key closes it.
    case WM_SYSKEYDOWN:
      if (wParam == VK_F10) return 0;
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      break;
    case WM_SIZE:
      heardSize(w, wParam, lParam);
      return 0;
    case WM_WINDOWPOSCHANGED:
      followVisibility(w, false);
      break;
    case WM_PAINT:
      painted(w);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the frames draw every pixel
    case WM_CLOSE:
      w.queued.push_back(eventOf(WindowEvent::Kind::close));
      return 0;
    case WM_GETMINMAXINFO:
      limitSize(w, *reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_DPICHANGED:
      followDpi(w, wParam, lParam);
      return 0;
    case WM_DESTROY:
      // The backend lets go of the window from its state's destructor,
      // which stops the messages first: this one is someone else's doing.
      SetWindowLongPtrW(w.window, GWLP_USERDATA, 0);
      w.window = nullptr;
      w.dc = nullptr;
      w.queued.push_back(lostEvent("plenara: the window was destroyed by another program\n"));
      return 0;
  }
  return std::nullopt;
}

}  // namespace

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    // The messages CreateWindowEx sends come before it returns the window.
    if (Win32Window* w = windowOf(window)) w->window = window;
  }
  if (Win32Window* w = windowOf(window))
    if (const std::optional<LRESULT> handled = hear(*w, message, wParam, lParam)) return *handled;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace win32_wgl
