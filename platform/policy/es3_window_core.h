// The fixed-function core over OpenGL ES 3 or WebGL 2 (es3_drawing.h), as
// a module built on the policy gives it to its window.
#pragma once

#include "platform/policy/window_state.h"

WindowCore es3WindowCore(FixedFunctionCore& core);
