// The program's start-up, in main's order: main runs it, and so does all
// that drives the program's frames without main (the benchmarks, the soak,
// the tests).
#pragma once

// Chooses the first solid and makes the window; false when there is none.
bool openDemoWindow();

// Sets the GL state that stays fixed, applies the first selection and
// registers the callbacks: all but the main loop.
void prepareDemo();
