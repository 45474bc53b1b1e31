// The window's procedure: what Windows tells the window, put on the
// state's queue as the policy's events (a reshape, a key, F11, a close, a
// change of what can be seen), and nothing of the program run from it.
// The policy carries the events out once the dispatch has returned.
#pragma once

#include "platform/win32_wgl/win32_window.h"

namespace win32_wgl {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32_wgl
