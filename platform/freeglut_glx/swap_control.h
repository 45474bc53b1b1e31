// Buffer swaps of the backend's window, and their pace.
#pragma once

// Makes buffer swaps wait for the display's refresh, where the driver lets
// us: every refresh on a 60 Hz display, every second one at 120 Hz, and so
// on where the refresh is a whole multiple of 60 that RandR tells; every
// refresh otherwise, with the backend's own pace holding the rate to 60.
void syncSwapsToRefresh();

// Swaps the buffers of the current window.
void swapCurrentBuffers();
