// Buffer swaps of the library's window.
#pragma once

// Makes buffer swaps wait for the display's refresh, where the driver lets us.
void syncSwapsToRefresh();

// Swaps the buffers of the current window.
void swapCurrentBuffers();
