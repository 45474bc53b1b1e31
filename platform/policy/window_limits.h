// The largest window the program draws into. A window made larger (by a
// client that resizes it) rests until it is smaller, and says so once:
// Mesa's software renderer crashes on a framebuffer near 32767 x 32767.
// The window manager is told the largest square size right after the
// window is made.
#pragma once

#include <string>

// What a window's framebuffer may take: its front and back colour buffers
// and its depth buffer, 12 bytes a pixel, in at most 4 GiB. That is any
// window up to 18918 x 18918, and a strip as long as a window system allows.
inline constexpr long long framebufferBudgetBytes = 4LL << 30;
inline constexpr long long framebufferBytesPerPixel = 12;
inline constexpr int largestSquareWindow = 18918;

static_assert(static_cast<long long>(largestSquareWindow) * largestSquareWindow * framebufferBytesPerPixel <=
                  framebufferBudgetBytes &&
              static_cast<long long>(largestSquareWindow + 1) * (largestSquareWindow + 1) *
                      framebufferBytesPerPixel >
                  framebufferBudgetBytes);

inline bool tooLargeToDraw(int width, int height) {
  return static_cast<long long>(width) * height * framebufferBytesPerPixel > framebufferBudgetBytes;
}

// The line said the first time the window is too large: "plenara: the
// window is W x H, too large to draw (...); it draws again when it is
// smaller\n".
std::string tooLargeLine(int width, int height);
