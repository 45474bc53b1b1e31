// The state of the Win32 window system, in one object that the window
// policy owns (window_system.h): the window's class, the window with its
// device context and its WGL context, what the window procedure has heard,
// and what F11 and the rest follow. The window procedure finds it through
// the window's user data, which it is given as the window is made.
#pragma once

#include <cstdint>

#include "platform/policy/window_system.h"
#include "platform/windows_api.h"

namespace win32_wgl {

// Where the window was before F11 filled the monitor with it: its style and
// placement as they were then.
struct WindowedPlace {
  bool saved = false;
  LONG style = 0;
  WINDOWPLACEMENT placement = {};
};

struct Win32Window final : WindowSystemState {
  HINSTANCE module = nullptr;  // the library's, which the class is registered for
  ATOM windowClass = 0;
  HWND window = nullptr;
  HDC dc = nullptr;  // the window's own (CS_OWNDC), for its whole life
  HGLRC context = nullptr;
  HICON bigIcon = nullptr, smallIcon = nullptr;
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
  int largestWidth = 0, largestHeight = 0;  // of the client area, in pixels; 0 while untold
  WindowVisibility visibility;
  std::int64_t coverCheckedAt = 0;  // on the pace's clock
  WindowedPlace windowed;
  RECT askedPlace = {};       // the window's rectangle as the program asked for it
  wchar_t highSurrogate = 0;  // the first half of a character beyond the BMP
  WindowEvents queued;        // heard by the window procedure, for the policy to take

  // Lets go of the context, then of the window and its class.
  ~Win32Window() override;
};

// A class by its atom, where a class name is asked for.
inline LPCWSTR classNamed(ATOM windowClass) { return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(windowClass)); }

inline Win32Window* windowOf(HWND window) {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace win32_wgl
