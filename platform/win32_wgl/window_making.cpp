#include "platform/win32_wgl/window_making.h"

#include <string>

#include "platform/win32_wgl/window_geometry.h"
#include "platform/win32_wgl/full_screen.h"
#include "platform/win32_wgl/system_words.h"
#include "platform/win32_wgl/visibility.h"
#include "platform/win32_wgl/window_procedure.h"
#include "plenara_identity.h"

namespace win32_wgl {

namespace {

constexpr DWORD extendedStyle = WS_EX_APPWINDOW;

// What a failure of the system to make a window means: the resources ran
// out, or there is no desktop to make one on (a session without one, or
// Wine without an X display).
WindowFailure windowFailureFor(const char* what, DWORD error) {
  const bool outOfResources = error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ||
                              error == ERROR_NO_SYSTEM_RESOURCES || error == ERROR_NOT_ENOUGH_QUOTA;
  return windowFailure(
      outOfResources ? WindowFailureKind::outOfResources : WindowFailureKind::noDisplay,
      std::string(what) + (error != 0 ? " (Windows says: " + systemWords(error) + ")" : std::string()));
}

RECT workArea() {
  RECT area = {};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return area;
}

// Gives the window the size asked for at its DPI, which Windows knows once
// the window is made (its monitor's, for a program aware of each monitor's
// DPI), at the place asked for.
void placeAsAsked(Win32Window& w, const WindowRequest& request) {
  w.dpi = dpiOfWindow(w.window);
  RECT client = {0, 0, pixelsAtDpi(request.width, w.dpi), pixelsAtDpi(request.height, w.dpi)};
  if (request.positionGiven) {
    const RECT area = workArea();
    OffsetRect(&client, area.left + pixelsAtDpi(request.x, w.dpi), area.top + pixelsAtDpi(request.y, w.dpi));
  }
  const RECT around = windowAround(client, framedStyle, extendedStyle, w.dpi);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (!request.positionGiven) flags |= SWP_NOMOVE;
  SetWindowPos(w.window, nullptr, around.left, around.top, around.right - around.left, around.bottom - around.top,
               flags);
  GetWindowRect(w.window, &w.askedPlace);
}

}  // namespace

MaybeWindowFailure registerWindowClass(Win32Window& w) {
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&windowProcedure)), &w.module))
    return windowFailureFor("the library cannot find its own module", GetLastError());
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &windowProcedure;
  windowClass.hInstance = w.module;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  const std::wstring name = utf16Of(plenaraWindowClass);
  windowClass.lpszClassName = name.c_str();
  w.windowClass = RegisterClassExW(&windowClass);
  if (w.windowClass == 0) return windowFailureFor("the window's class cannot be registered", GetLastError());
  return {};
}

MaybeWindowFailure makeHiddenWindow(Win32Window& w, const WindowRequest& request, const char* title) {
  const std::wstring wideTitle = utf16Of(title);
  SetLastError(0);
  const HWND made =
      CreateWindowExW(extendedStyle, classNamed(w.windowClass), wideTitle.c_str(), framedStyle, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, w.module, &w);
  if (made == nullptr) return windowFailureFor("there is no desktop to make the window on", GetLastError());
  w.window = made;
  placeAsAsked(w, request);
  w.dc = GetDC(w.window);
  if (w.dc == nullptr) return windowFailureFor("the window has no device context", GetLastError());
  return {};
}

void showWindow(Win32Window& w) {
  ShowWindow(w.window, SW_SHOWNORMAL);
  SetForegroundWindow(w.window);
  w.queued.clear();
  RECT client = {};
  GetClientRect(w.window, &client);
  w.visibility = {};
  if (!IsIconic(w.window)) w.queued.push_back(reshapeEvent(client.right, client.bottom));
  followVisibility(w, true);
}

}  // namespace win32_wgl
