// The swap interval that keeps 60 frames a second at the display's
// refresh: every refresh on a 60 Hz monitor, every second one at 120 Hz,
// and so on where the refresh is a whole multiple of 60 that RandR tells;
// every refresh otherwise, with the policy's own pace holding the rate.
#pragma once

namespace xlib_egl {

struct XlibWindow;

// For the monitor the window's top left corner is on.
int swapIntervalForRefresh(XlibWindow& x);

}  // namespace xlib_egl
