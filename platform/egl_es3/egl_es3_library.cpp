// The egl_es3 backend's table: GL operations go to the fixed-function
// core, window operations to the scripted off-screen window.
#include "platform/egl_es3/egl_es3.h"
#include "platform/tinygl/module_entry.h"

namespace {

TINYGL_GL_OPERATIONS(TINYGL_CORE_FORWARD)

constexpr TinyglFunctions eglEs3Functions = {&createEglEs3Context, &destroyEglEs3Context,
                                             TINYGL_CORE_OPERATIONS TINYGL_ADAPTED_OPERATIONS};

}  // namespace

TINYGL_MODULE_ENTRY(eglEs3Functions)
