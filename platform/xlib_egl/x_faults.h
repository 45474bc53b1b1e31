// What the backend does when the X connection fails under the program.
// Xlib hands its errors and the connection's loss to the backend's own
// handlers, never to its defaults, which would write and end the process
// in their own words:
//   - the connection lost (the server gone, or the connection closed by
//     the server at another client's asking, as xkill does) ends the
//     program there and then, with status 1 and one line, at any moment:
//     "plenara: the X server closed the connection (DISPLAY)";
//   - a refused request (another program destroyed the window, say) is
//     met inside Xlib, which must not be left from there: it is kept, and
//     the next events end the program with its line;
//   - a fault inside the GL library while the connection has hung up
//     (Mesa reads through a dead connection's empty replies before Xlib
//     notices) is the connection's loss; any other fault ends the program
//     as it would have.
#pragma once

#include <string>

namespace xlib_egl {

struct XlibWindow;

struct XFaults {
  bool hungUp = false;      // the server's end of the connection is closed: nothing touches it again
  bool refused = false;     // a request was refused: nothing is asked of the server again
  char refusal[320] = {};   // the first, in the X library's words
  int trapping = 0;         // a request whose error is expected is out (trapRefusals)
  bool trapped = false;     // ...and its error came
  int connection = -1;      // the socket, whose hang-up tells a fault of the GL's apart
  char lostLine[192] = {};  // the line of the connection's loss, made ready for a signal handler
};

// The handlers, reporting to `x`, from before the connection is opened:
// the X library meets the loss of a connection it has set up inside
// XOpenDisplay too. Until stopWatching, which puts back those there were.
void watchForXFaults(XlibWindow& x);
// The connection, once it is open: its socket and its exit handler.
void watchConnection(XlibWindow& x);
void stopWatchingForXFaults(XlibWindow& x);

// Whether the server's end of the connection is closed, as a lost
// connection shows before the X library has read to its end. Mesa's
// software rasteriser, asked to show a frame on a connection the X library
// knows is lost, sends the frame in pieces of the largest request the
// connection takes, which is none then, for ever: a frame is swapped only
// after this says no.
bool connectionHasHungUp(XlibWindow& x);

// "plenara: the X server closed the connection (DISPLAY)\n".
std::string lostConnectionLine(const std::string& displayName);

// Between the two, the errors of the requests sent are expected: they are
// kept from the handlers, and endTrap says whether one came (after waiting
// for the server's answer to them all).
void beginTrap(XlibWindow& x);
bool endTrapWithoutRefusal(XlibWindow& x);
// Whether the window exists, asked with the answer's error trapped.
bool windowExists(XlibWindow& x, unsigned long window);

// The line a refused request ends the program with: "plenara: the window
// was destroyed by another program\n" where the window is gone, whatever
// the error (BadWindow, or the GL's BadDrawable), or "plenara: the X
// server refused a request of the program: ...\n".
std::string refusedRequestLine(XlibWindow& x);

}  // namespace xlib_egl
