// The web backend's table: GL operations go to the fixed-function core over
// WebGL 2, window operations to the policy, over the page's two window
// systems (web.h). It is linked into the program, and its entry point is
// the one built-in library.
#include "platform/libraries/builtin_libraries.h"
#include "platform/policy/module_window_systems.h"
#include "platform/policy/nearest_int.h"
#include "platform/policy/policy_context.h"
#include "platform/tinygl/module_entry.h"
#include "platform/web/web.h"

namespace {

TINYGL_GL_OPERATIONS(TINYGL_CORE_FORWARD)

constexpr TinyglFunctions webFunctions = {&createPolicyContext, &destroyPolicyContext,
                                          TINYGL_CORE_OPERATIONS TINYGL_ADAPTED_OPERATIONS};

}  // namespace

// A test's scripted run where the page asks for one, otherwise the page.
const WindowSystem* const moduleWindowSystems[] = {&web::scriptWindowSystem, &web::canvasWindowSystem};
const int moduleWindowSystemCount = 2;

void adapted_glViewport(GlContext context, GLfloat x, GLfloat y, GLfloat width, GLfloat height) {
  coreViewport(context->core, nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
}

TINYGL_MODULE_ENTRY(webFunctions)

const BuiltinLibrary builtinLibraries[] = {{tinyglLibraryName, &plenaraLibraryHeader}};
const int builtinLibraryCount = 1;
