/*
 * Proves at compile time that the square's side matches the framebuffer budget, then merges it
 * into the current GLX window's WM_NORMAL_HINTS.
 */
#include "platform/freeglut_glx/window_limits.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

// The side is the largest that fits: 18918 squared takes 4294688688 of 4294967296 bytes, 18919
// squared 4295142732.
static_assert(static_cast<long long>(largestSquareWindow) * largestSquareWindow * framebufferBytesPerPixel <=
                  framebufferBudgetBytes &&
              static_cast<long long>(largestSquareWindow + 1) * (largestSquareWindow + 1) *
                      framebufferBytesPerPixel >
                  framebufferBudgetBytes);

// Added to what freeglut told the window manager of the window's size.
void limitCurrentWindowSize() {
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (display == nullptr || window == None) return;
  XSizeHints hints = {};
  long supplied = 0;
  // Read first, since the write below replaces the whole property and would drop hints already
  // there.
  XGetWMNormalHints(display, window, &hints, &supplied);
  hints.flags |= PMaxSize;
  hints.max_width = largestSquareWindow;
  hints.max_height = largestSquareWindow;
  XSetWMNormalHints(display, window, &hints);
}
