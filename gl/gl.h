// The program's road to tinygl.library: each operation of the library's
// table under its standard OpenGL 1.1 or GLUT name, with the standard
// enumerant values. Each call passes the one GlContext first to the
// library's table.
#pragma once

#include "gl/binding.h"
#include "platform/tinygl/enumerants.h"

#define TINYGL_PASS_CONTEXT(...) (glContext __VA_OPT__(, ) __VA_ARGS__)
#define TINYGL_BINDING_CALL(result, name, parameters, arguments) \
  inline result name parameters {                                \
    return glFunctions->name TINYGL_PASS_CONTEXT arguments;      \
  }
TINYGL_OPERATIONS(TINYGL_BINDING_CALL)
#undef TINYGL_BINDING_CALL
#undef TINYGL_PASS_CONTEXT
