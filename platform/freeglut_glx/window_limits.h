// The largest window the program draws into, and the window manager told
// of it. A window made larger (by a client that resizes it) rests until it
// is smaller: Mesa's software renderer crashes on a framebuffer near
// 32767 x 32767.
#pragma once

// What a window's framebuffer may take: its front and back colour buffers
// and its depth buffer, 12 bytes a pixel, in at most 4 GiB. That is any
// window up to 18918 x 18918, and a strip as long as X allows.
inline constexpr long long framebufferBudgetBytes = 4LL << 30;
inline constexpr long long framebufferBytesPerPixel = 12;
inline constexpr int largestSquareWindow = 18918;

inline bool tooLargeToDraw(int width, int height) {
  return static_cast<long long>(width) * height * framebufferBytesPerPixel > framebufferBudgetBytes;
}

// Tells the window manager the current window's largest size, the square
// that fits the budget.
void limitCurrentWindowSize();
