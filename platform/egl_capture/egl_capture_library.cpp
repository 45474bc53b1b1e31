// The capture backend's table: GL operations go one to one to OpenGL, as in
// the shipped backend; window operations are the scripted loop of
// capture_window.cpp.
#include <GL/gl.h>

#include "platform/egl_capture/egl_capture.h"
#include "platform/tinygl/forward_to_opengl.h"
#include "platform/tinygl/module_entry.h"

namespace {

constexpr TinyglFunctions eglCaptureFunctions = {
    &createEglCaptureContext, &destroyEglCaptureContext,
    TINYGL_FORWARDED_OPERATIONS TINYGL_ADAPTED_OPERATIONS};

}  // namespace

TINYGL_MODULE_ENTRY(eglCaptureFunctions)
