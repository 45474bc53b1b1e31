/*
 * Words the newline-ended notice for a window whose framebuffer would go over the budget.
 */
#include "platform/policy/window_limits.h"

std::string tooLargeLine(int width, int height) {
  return "plenara: the window is " + std::to_string(width) + " x " + std::to_string(height) +
         ", too large to draw (its framebuffer would take over 4 GiB); it draws again when it is smaller\n";
}
