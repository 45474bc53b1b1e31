// The backend's table: GL operations go one to one to OpenGL, window
// operations to freeglut and GLX as window_system.cpp adapts them.
#include <GL/gl.h>

#include "platform/freeglut_glx/freeglut_glx.h"
#include "platform/tinygl/forward_to_opengl.h"
#include "platform/tinygl/module_entry.h"

namespace {

constexpr TinyglFunctions freeglutGlxFunctions = {
    &createFreeglutGlxContext, &destroyFreeglutGlxContext,
    TINYGL_FORWARDED_OPERATIONS TINYGL_ADAPTED_OPERATIONS};

}  // namespace

TINYGL_MODULE_ENTRY(freeglutGlxFunctions)
