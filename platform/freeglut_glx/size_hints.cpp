#include "platform/freeglut_glx/size_hints.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

// Added to what freeglut told the window manager of the window's size.
void limitCurrentWindowSize(int largestWidth, int largestHeight) {
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (display == nullptr || window == None) return;
  XSizeHints hints = {};
  long supplied = 0;
  XGetWMNormalHints(display, window, &hints, &supplied);
  hints.flags |= PMaxSize;
  hints.max_width = largestWidth;
  hints.max_height = largestHeight;
  XSetWMNormalHints(display, window, &hints);
}
