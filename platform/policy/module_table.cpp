// The table of every module built on the window policy: the GL operations
// one to one to the system's OpenGL, so that GL tracing tools see exactly
// the program's calls, or to the fixed-function core where the window's GL
// is OpenGL ES 3; the window operations to the policy.
#include "platform/policy/nearest_int.h"
#include "platform/policy/policy_context.h"
#include "platform/policy/system_gl.h"
#include "platform/tinygl/module_entry.h"

namespace {

#define TINYGL_DISPATCH(result, name, parameters, arguments)                                 \
  result dispatch_##name TINYGL_WITH_CONTEXT parameters {                                   \
    if (context->core.drawing != nullptr) return core::name TINYGL_CORE_PASS_STATE arguments; \
    return ::name arguments;                                                                \
  }
TINYGL_GL_OPERATIONS(TINYGL_DISPATCH)
#undef TINYGL_DISPATCH
#define TINYGL_DISPATCH_ENTRY(result, name, parameters, arguments) &dispatch_##name,

constexpr TinyglFunctions policyFunctions = {&createPolicyContext, &destroyPolicyContext,
                                             TINYGL_GL_OPERATIONS(TINYGL_DISPATCH_ENTRY) TINYGL_ADAPTED_OPERATIONS};

}  // namespace

void adapted_glViewport(GlContext context, GLfloat x, GLfloat y, GLfloat width, GLfloat height) {
  if (context->core.drawing != nullptr)
    return coreViewport(context->core, nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
  glViewport(nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
}

TINYGL_MODULE_ENTRY(policyFunctions)
