// Checks, before freeglut is asked, that a window can be made: freeglut ends
// the process on its own when it cannot open the display or find a visual.
#pragma once

// Null when the display answers and offers a double-buffered RGBA visual
// with a depth buffer (as far as `displayMode` asks for them); otherwise why
// not, in words.
const char* windowSystemProblem(unsigned int displayMode);

// A connection of our own to the display named by DISPLAY, or null when it
// does not answer. An X server resets itself when its last client leaves, so
// the probe stays open until freeglut has connected.
struct _XDisplay* connectToDisplay();
void disconnectFromDisplay(struct _XDisplay* display);
