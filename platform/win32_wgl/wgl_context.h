// The window's OpenGL through WGL: a pixel format with the buffers the
// display mode asks for, chosen by ChoosePixelFormat and read back with
// DescribePixelFormat, each by its linked name (as GLX's and EGL's choice
// is, so that a test can stand in for it); a context made current on the
// window's device context; and its swaps every refresh/60 refreshes where
// the monitor's refresh is a whole multiple of 60 Hz. None of it is a GL
// call: the program's frames hold the program's calls alone.
#pragma once

#include "platform/policy/window_failure.h"
#include "platform/win32_wgl/win32_window.h"

namespace win32_wgl {

MaybeWindowFailure choosePixelFormat(HDC dc, unsigned int displayMode);
MaybeWindowFailure makeContextCurrent(Win32Window& w);
void syncSwapsToRefresh(const Win32Window& w);

}  // namespace win32_wgl
