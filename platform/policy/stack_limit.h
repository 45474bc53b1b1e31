// The stack a GL below a backend needs on the program's own thread. Mesa
// compiles its shaders there, at the first frame of each new state, deep
// in recursion: with its software renderer the program's first frame needs
// about 40 KiB of stack, where a program that draws nothing needs 16 and the
// program's own frame code well under one. Below the limit the first frame
// would crash, so the backends over Mesa check it before they make a window.
#pragma once

#include "platform/policy/window_failure.h"

inline constexpr unsigned long glStackNeedKiB = 256;

// An out-of-resources window failure when the stack limit (RLIMIT_STACK) is
// below glStackNeedKiB, else nothing.
MaybeWindowFailure stackLimitProblem();
