// The Win32 window system, with its GL through WGL: the primitives the
// window policy runs the program's window on. Nothing here runs before
// `connect`: the module is loaded before the program's main.
#include "platform/policy/window_system.h"

#include "platform/win32_wgl/full_screen.h"
#include "platform/win32_wgl/visibility.h"
#include "platform/win32_wgl/wgl_context.h"
#include "platform/win32_wgl/win32_window.h"
#include "platform/win32_wgl/window_icons.h"
#include "platform/win32_wgl/window_making.h"

namespace win32_wgl {

Win32Window::~Win32Window() {
  if (context != nullptr) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
  }
  if (window != nullptr) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
  if (bigIcon != nullptr) DestroyIcon(bigIcon);
  if (smallIcon != nullptr) DestroyIcon(smallIcon);
  if (windowClass != 0) UnregisterClassW(classNamed(windowClass), module);
}

namespace {

Win32Window& win32Of(WindowSystemState& state) { return static_cast<Win32Window&>(state); }

std::unique_ptr<WindowSystemState> newState() { return std::make_unique<Win32Window>(); }

MaybeWindowFailure connect(WindowSystemState& state, const WindowRequest&) {
  return registerWindowClass(win32Of(state));
}

// The window stays hidden until its GL is ready, so that no window shows
// where there is no pixel format or context for it.
MaybeWindowFailure makeWindow(WindowSystemState& state, const WindowRequest& request, const char* title, WindowGl& gl) {
  Win32Window& w = win32Of(state);
  gl = WindowGl::openGl;
  if (MaybeWindowFailure failure = makeHiddenWindow(w, request, title)) return failure;
  if (MaybeWindowFailure failure = choosePixelFormat(w.dc, request.displayMode)) return failure;
  if (MaybeWindowFailure failure = makeContextCurrent(w)) return failure;
  syncSwapsToRefresh(w);
  giveWindowItsIcons(w);
  showWindow(w);
  return {};
}

// Waits for a message, or while the window rests covered for the next look
// at what covers it.
void waitForMessages(const Win32Window& w) {
  const DWORD timeout = w.visibility.covered ? coverCheckMilliseconds : INFINITE;
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// Every message there is, through the window procedure; a WM_QUIT that
// another program posts is a close.
void dispatchMessages(Win32Window& w) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      w.queued.push_back(eventOf(WindowEvent::Kind::close));
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void takeEvents(WindowSystemState& state, WindowEvents& events, bool wait) {
  Win32Window& w = win32Of(state);
  if (wait) waitForMessages(w);
  dispatchMessages(w);
  if (w.window != nullptr) followVisibilityInTime(w);
  for (WindowEvent& event : w.queued) events.push_back(std::move(event));
  w.queued.clear();
}

bool readyForFrame(WindowSystemState&) { return true; }

void swapBuffers(WindowSystemState& state) {
  Win32Window& w = win32Of(state);
  if (w.dc != nullptr) SwapBuffers(w.dc);
}

void toggleFullScreen(WindowSystemState& state) {
  Win32Window& w = win32Of(state);
  if (w.window != nullptr) toggleWindowFullScreen(w);
}

// Windows asks for it with WM_GETMINMAXINFO whenever the window is sized.
void limitWindowSize(WindowSystemState& state, int largestWidth, int largestHeight) {
  Win32Window& w = win32Of(state);
  w.largestWidth = largestWidth;
  w.largestHeight = largestHeight;
}

}  // namespace

extern const WindowSystem windowSystem = {.name = "win32",
                                          .pacing = FramePacing::atSwap,
                                          .glInProcess = true,
                                          .newState = &newState,
                                          .connect = &connect,
                                          .makeWindow = &makeWindow,
                                          .takeEvents = &takeEvents,
                                          .readyForFrame = &readyForFrame,
                                          .swapBuffers = &swapBuffers,
                                          .toggleFullScreen = &toggleFullScreen,
                                          .limitWindowSize = &limitWindowSize,
                                          .handOverTurns = nullptr};

}  // namespace win32_wgl
