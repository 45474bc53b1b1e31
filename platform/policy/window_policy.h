// The window operations of tinygl.h carried out once, for every window
// system: a backend gives its primitives (window_system.h) and a module
// built on the policy (add_tinygl_backend) gets the rest of the contract of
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

#include "platform/policy/window_state.h"
#include "platform/tinygl/tinygl.h"

GlContext createPolicyContext(Library* library);
void destroyPolicyContext(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS.
TINYGL_DECLARE_ADAPTED_OPERATIONS

// Ends the program, with status 1, on the line that says how its window
// was lost: written to the real standard error also while a capture holds
// it, and nothing run after, which could touch what is lost.
[[noreturn]] void endForLostWindow(const char* line);
// The same from a signal handler: standard output is left as it is, as
// stdio is not safe there.
[[noreturn]] void endForLostWindowFromSignal(const char* line);
