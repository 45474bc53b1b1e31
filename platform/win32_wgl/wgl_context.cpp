#include "platform/win32_wgl/wgl_context.h"

#include <cstring>
#include <string>

#include "platform/tinygl/tinygl.h"
#include "platform/win32_wgl/system_words.h"

namespace win32_wgl {

namespace {

using SwapIntervalExt = BOOL(WINAPI*)(int);
using ExtensionsStringArb = const char*(WINAPI*)(HDC);
using ExtensionsStringExt = const char*(WINAPI*)();

template <typename Function>
Function wglFunction(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

std::string wantedBuffers(unsigned int displayMode) {
  std::string buffers = "8-bit red, green and blue";
  if (displayMode & tinyglModeDouble) buffers += ", a back buffer";
  if (displayMode & tinyglModeDepth) buffers += ", a depth buffer";
  return buffers;
}

// Whether the format has what the display mode asks for: ChoosePixelFormat
// gives the closest it has, which may lack some of it.
bool fits(const PIXELFORMATDESCRIPTOR& format, unsigned int displayMode) {
  const DWORD needed =
      PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | ((displayMode & tinyglModeDouble) ? PFD_DOUBLEBUFFER : 0);
  return (format.dwFlags & needed) == needed && format.iPixelType == PFD_TYPE_RGBA && format.cRedBits >= 8 &&
         format.cGreenBits >= 8 && format.cBlueBits >= 8 && (!(displayMode & tinyglModeDepth) || format.cDepthBits > 0);
}

bool hasWord(const char* words, const char* word) {
  const std::size_t length = std::strlen(word);
  for (const char* at = words != nullptr ? std::strstr(words, word) : nullptr; at != nullptr;
       at = std::strstr(at + length, word))
    if ((at == words || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

bool hasSwapControl(HDC dc) {
  if (const auto arb = wglFunction<ExtensionsStringArb>("wglGetExtensionsStringARB"))
    return hasWord(arb(dc), "WGL_EXT_swap_control");
  if (const auto ext = wglFunction<ExtensionsStringExt>("wglGetExtensionsStringEXT"))
    return hasWord(ext(), "WGL_EXT_swap_control");
  return false;
}

// What the monitor the window is on refreshes at, in whole Hz as Windows
// tells it; 0 or 1 where it says the hardware's default.
DWORD refreshOf(HWND window) {
  MONITORINFOEXW monitor = {};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return 0;
  DEVMODEW mode = {};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode)) return 0;
  return mode.dmDisplayFrequency;
}

// Swaps every this many refreshes give 60 frames a second where the
// refresh, in whole Hz as Windows tells it, is a whole multiple of 60; 1
// elsewhere, and where Windows tells 0 or 1 (the hardware's default).
int swapIntervalFor(DWORD hertz) { return hertz >= 60 && hertz % 60 == 0 ? static_cast<int>(hertz / 60) : 1; }

}  // namespace

MaybeWindowFailure choosePixelFormat(HDC dc, unsigned int displayMode) {
  if (DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr) == 0)
    return windowFailure(WindowFailureKind::noOpenGl, "the desktop has no pixel format for OpenGL");
  PIXELFORMATDESCRIPTOR wanted = {};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | ((displayMode & tinyglModeDouble) ? PFD_DOUBLEBUFFER : 0);
  wanted.iPixelType = PFD_TYPE_RGBA;
  wanted.cColorBits = 24;
  wanted.cDepthBits = (displayMode & tinyglModeDepth) ? 24 : 0;
  wanted.iLayerType = PFD_MAIN_PLANE;
  const int chosen = ChoosePixelFormat(dc, &wanted);
  PIXELFORMATDESCRIPTOR format = {};
  if (chosen == 0 || DescribePixelFormat(dc, chosen, sizeof format, &format) == 0 || !fits(format, displayMode))
    return windowFailure(WindowFailureKind::noVisual,
                         "the desktop has no pixel format with " + wantedBuffers(displayMode));
  if (!SetPixelFormat(dc, chosen, &format))
    return windowFailure(WindowFailureKind::noVisual, "the window does not take pixel format " +
                                                          std::to_string(chosen) + ": " + systemWords(GetLastError()));
  return {};
}

MaybeWindowFailure makeContextCurrent(Win32Window& w) {
  w.context = wglCreateContext(w.dc);
  if (w.context == nullptr)
    return windowFailure(WindowFailureKind::noContext, "WGL made no context: " + systemWords(GetLastError()));
  if (!wglMakeCurrent(w.dc, w.context))
    return windowFailure(WindowFailureKind::noContext,
                         "WGL could not make the context current: " + systemWords(GetLastError()));
  return {};
}

void syncSwapsToRefresh(const Win32Window& w) {
  if (!hasSwapControl(w.dc)) return;
  if (const auto swapInterval = wglFunction<SwapIntervalExt>("wglSwapIntervalEXT"))
    swapInterval(swapIntervalFor(refreshOf(w.window)));
}

}  // namespace win32_wgl
