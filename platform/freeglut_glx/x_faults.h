// What the backend does when the X connection fails under the program:
// the server goes away, or refuses a request (another program destroyed the
// window, say). One line on standard error says what happened, the program
// ends with status 1, and nothing touches the connection again.
#pragma once

#include <string>

struct _XDisplay;

// Installs the handlers for every connection of the process; once is enough.
// A lost connection ends the program there and then. A refused request is
// met inside the X library, which must not be left from there: it is kept,
// for the backend to end the program with after the X library has let go
// (xRequestWasRefused, refusedRequestLine).
void watchForXFaults();

// While the window system starts, a refused request is the starting code's
// own and is let pass: freeglut reads properties of windows that may be
// gone (a window manager that has exited leaves its check window named on
// the root window) and copes with the error itself.
void startingWindowSystem(bool starting);

// The connection whose hang-up tells a crash of the GL library apart from
// the server's loss: Mesa's GLX reads through a dead connection's empty
// replies and faults, where the X library would have said the connection
// was lost. A fault while the watched connection has hung up ends the
// program with the lost connection's line; any other fault is left to end
// it as it would have. `fd` is -1 to watch none.
void watchConnection(int fd, const char* displayName);

// "plenara: the X server closed the connection (DISPLAY)\n".
std::string lostConnectionLine(const char* displayName);

// The window whose destruction by another program is named as such.
void watchWindow(unsigned long window);
// Asks the server about the window; if another program destroyed it, the
// answer is that fault. A window that disappears from view may be gone:
// freeglut drops the news that it was destroyed, and a window at rest
// draws nothing that would meet the fault otherwise.
void checkWatchedWindow();
// Whether the window exists, asked on `display` with the answer's error
// kept from the handlers.
bool xWindowExists(_XDisplay* display, unsigned long window);
// True once a fault was met: the connection is not to be used again.
bool xConnectionIsLost();
// True when that fault was a refused request, and the line it is told in:
// "plenara: the window was destroyed by another program\n", or "plenara:
// the X server refused a request of the program: ...\n".
bool xRequestWasRefused();
std::string refusedRequestLine();
