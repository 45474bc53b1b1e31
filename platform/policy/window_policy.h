// The window operations of tinygl.h carried out once, for every window
// system: a backend gives its primitives (window_system.h) and a module
// built on the policy gets the rest of the contract of
// platform/tinygl/README.md from here. What it keeps:
//   - the window system chosen (PLENARA_WINDOW_SYSTEM, or the first of the
//     module's that answers) when the window is made, never before;
//   - the stack the GL needs, checked before any window system connects;
//   - what the libraries below say while the window is made, kept back;
//   - the window's largest size, told right after it is made;
//   - the events of the window system, carried out one at a time after
//     its own dispatch has returned, the reshape before the first display;
//   - the rest of a window nobody can see, and of one too large to draw;
//   - F11, which turns over the window system's own full-screen state;
//   - the pace of the frames;
//   - the one line and status 1 when the window is lost.
#pragma once

#include <cstdint>

#include "platform/policy/window_state.h"

// glutInit: the window system is not touched yet.
void startWindowing(WindowState& w, int* argc, char** argv);
void askForWindowPosition(WindowState& w, int x, int y);
void askForWindowSize(WindowState& w, int width, int height);
void askForDisplayMode(WindowState& w, unsigned int mode);
// glutCreateWindow over `systems`: 1 for the window, or 0, and
// windowFailureReason says why.
int createWindow(WindowState& w, const char* title, WindowSystems systems);
// "KIND: DETAILS", or null while nothing failed.
const char* windowFailureReason(const WindowState& w);

// glutMainLoop: turns of the loop until the window is closed, which lets go
// of it. The program may end it sooner, with exit from a callback. Where
// the window system's callbacks drive the frames, they take the turns and
// this does not return.
void runMainLoop(WindowState& w);
// One turn of the loop at `now` on the pace's clock: what the window
// system has to say, carried out one event at a time, then a frame where
// one is to be drawn. False once the window is closed.
bool takeTurn(WindowState& w, std::int64_t now);

void postRedisplay(WindowState& w);
// glutSwapBuffers: the frame shown at its tick.
void swapWindowBuffers(WindowState& w);
// Lets go of the window and its system: the core first, then the system's
// state, which lets go of the window and the connection.
void letGoOfTheWindow(WindowState& w);

// Ends the program, with status 1, on the line that says how its window
// was lost: written to the real standard error also while a capture holds
// it, and nothing run after, which could touch what is lost.
[[noreturn]] void endForLostWindow(const char* line);
// The same from a signal handler: standard output is left as it is, as
// stdio is not safe there.
[[noreturn]] void endForLostWindowFromSignal(const char* line);
