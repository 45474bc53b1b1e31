// The web backend's table: GL operations go to the fixed-function core over
// WebGL 2, window operations to the page (web_window.cpp). It is linked
// into the program, and its entry point is the one built-in library.
#include "platform/libraries/builtin_libraries.h"
#include "platform/tinygl/module_entry.h"
#include "platform/web/web.h"

namespace {

TINYGL_GL_OPERATIONS(TINYGL_CORE_FORWARD)

constexpr TinyglFunctions webFunctions = {&createWebContext, &destroyWebContext,
                                          TINYGL_CORE_OPERATIONS TINYGL_ADAPTED_OPERATIONS};

}  // namespace

TINYGL_MODULE_ENTRY(webFunctions)

const BuiltinLibrary builtinLibraries[] = {{tinyglLibraryName, &plenaraLibraryHeader}};
const int builtinLibraryCount = 1;
