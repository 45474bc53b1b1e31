// The largest size of the window, told to the window manager in its
// WM_NORMAL_HINTS beside what freeglut put there.
#pragma once

void limitCurrentWindowSize(int largestWidth, int largestHeight);
