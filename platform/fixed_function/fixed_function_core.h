// The fixed-function core: the part of OpenGL 1.1 that tinygl carries,
// written over a GL that has none of it (OpenGL ES 3.0, WebGL 2). Matrices
// are kept on the CPU in float, display lists record their vertices into
// one buffer each, and lighting is worked out per vertex as OpenGL 1.1's
// lighting equation has it, front and back.
//
// Each operation means what OpenGL 1.1 says for the arguments it carries.
// What the core does not carry (another primitive than the triangles and
// quads, a capability it has no use for, COMPILE_AND_EXECUTE, spot lights,
// a local viewer...) it refuses the way GL refuses a call: nothing happens,
// and coreError gives GL_INVALID_ENUM (or the error GL itself would give),
// never a picture drawn wrong.
#pragma once

#include "platform/fixed_function/core_drawing.h"
#include "platform/fixed_function/core_state.h"
#include "platform/tinygl/tinygl.h"

// A core over `drawing`, in OpenGL 1.1's initial state.
void initialiseCore(FixedFunctionCore& core, const CoreDrawing& drawing);
// Releases what the GL beneath holds for the core's display lists.
void releaseCore(FixedFunctionCore& core);
// After the GL beneath lost its context and `drawing` was started on the
// new one: hands every display list to it again from the vertices the core
// keeps, and sets the viewport again. Nothing else of the core changes.
void rebuildCore(FixedFunctionCore& core, const CoreDrawing& drawing);

// The first error since the last call, as glGetError gives it; 0 for none.
GLenum coreError(FixedFunctionCore& core);

// glViewport with the ints GL takes.
void coreViewport(FixedFunctionCore& core, GLint x, GLint y, GLsizei width, GLsizei height);

// The GL operations of tinygl.h, each with the core first.
namespace core {
#define TINYGL_CORE_DECLARATION(result, name, parameters, arguments) \
  result name TINYGL_CORE_WITH_STATE parameters;
#define TINYGL_CORE_WITH_STATE(...) (FixedFunctionCore & core __VA_OPT__(, ) __VA_ARGS__)
TINYGL_GL_OPERATIONS(TINYGL_CORE_DECLARATION)
#undef TINYGL_CORE_DECLARATION
}  // namespace core

// For a backend's table: each GL operation passed to the core held by the
// backend's context as `core`.
#define TINYGL_CORE_PASS_STATE(...) (context->core __VA_OPT__(, ) __VA_ARGS__)
#define TINYGL_CORE_FORWARD(result, name, parameters, arguments) \
  inline result core_##name TINYGL_WITH_CONTEXT parameters { return core::name TINYGL_CORE_PASS_STATE arguments; }
#define TINYGL_CORE_ENTRY(result, name, parameters, arguments) &core_##name,
#define TINYGL_CORE_OPERATIONS TINYGL_GL_OPERATIONS(TINYGL_CORE_ENTRY)
