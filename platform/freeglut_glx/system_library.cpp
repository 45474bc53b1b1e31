// The library's entry point and its table. GL operations go one to one to
// the OpenGL function of the same name, so GL tracing tools see exactly the
// program's own calls.
#include <GL/gl.h>

#include "platform/library.h"
#include "platform/freeglut_glx/system_library.h"

namespace {

#define TINYGL_FORWARD(result, name, parameters, arguments) \
  result forward_##name TINYGL_WITH_CONTEXT parameters {    \
    return ::name arguments;                                \
  }
TINYGL_GL_OPERATIONS(TINYGL_FORWARD)
#undef TINYGL_FORWARD

#define TINYGL_FORWARDED_ENTRY(result, name, parameters, arguments) \
  &forward_##name,
#define TINYGL_ADAPTED_ENTRY(result, name, parameters, arguments) \
  &adapted_##name,
constexpr TinyGlFunctions systemFunctions = {
    &createSystemGlContext, &destroySystemGlContext,
    TINYGL_GL_OPERATIONS(TINYGL_FORWARDED_ENTRY)
    TINYGL_WINDOW_OPERATIONS(TINYGL_ADAPTED_ENTRY)};
#undef TINYGL_FORWARDED_ENTRY
#undef TINYGL_ADAPTED_ENTRY

constexpr LibraryHeader systemLibraryHeader = {
    libraryMagic, tinyGlLibraryName, tinyGlVersion, &systemFunctions};

}  // namespace

extern "C" [[gnu::visibility("default")]] const LibraryHeader*
plenaraLibraryHeader() {
  return &systemLibraryHeader;
}
