// The context of a module whose window operations are the policy's: the
// one window, and the fixed-function core its GL operations go to where the
// window's GL is OpenGL ES 3. Every module built on the policy has it, the
// web page's too (window_operations.cpp).
#pragma once

#include "platform/policy/window_state.h"
#include "platform/tinygl/tinygl.h"

struct GlContextState {
  WindowState window;
  FixedFunctionCore core;
};

GlContext createPolicyContext(Library* library);
void destroyPolicyContext(GlContext context);

// The adapted operations, one per entry of TINYGL_WINDOW_OPERATIONS; the
// module defines glViewport, which goes to its GL.
TINYGL_DECLARE_ADAPTED_OPERATIONS
