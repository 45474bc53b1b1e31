// A window over the whole desktop, above every other, for the tests of the
// rest: white, without a frame, taking no focus. It says "covering" on
// standard output once it shows, and stays until it is ended.
#include <cstdio>

#include "platform/windows_api.h"

namespace {

LRESULT CALLBACK coverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main() {
  WNDCLASSEXW cover = {};
  cover.cbSize = sizeof cover;
  cover.lpfnWndProc = &coverProcedure;
  cover.hInstance = GetModuleHandleW(nullptr);
  cover.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  cover.lpszClassName = L"PlenaraTestCover";
  if (RegisterClassExW(&cover) == 0) return 1;
  const HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, cover.lpszClassName,
                                      L"cover", WS_POPUP, GetSystemMetrics(SM_XVIRTUALSCREEN),
                                      GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                      GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr, nullptr, cover.hInstance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  std::puts("covering");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
