// For a library module over the system's OpenGL: each GL operation of the
// table forwarded one to one to the OpenGL function of the same name, so
// that GL tracing tools see exactly the program's own calls. Include it
// after the system's <GL/gl.h>, where the module's table is made.
#pragma once

#include "platform/tinygl/tinygl.h"

#define TINYGL_FORWARD(result, name, parameters, arguments) \
  inline result forward_##name TINYGL_WITH_CONTEXT parameters { return ::name arguments; }
TINYGL_GL_OPERATIONS(TINYGL_FORWARD)
#undef TINYGL_FORWARD

// The forwarders as the GL part of a TinyglFunctions initialiser.
#define TINYGL_FORWARDED_ENTRY(result, name, parameters, arguments) &forward_##name,
#define TINYGL_FORWARDED_OPERATIONS TINYGL_GL_OPERATIONS(TINYGL_FORWARDED_ENTRY)
