// The library's entry point and its table: GL operations go one to one to
// OpenGL, window operations to freeglut and GLX as window_system.cpp adapts
// them.
#include <GL/gl.h>

#include "platform/freeglut_glx/system_library.h"
#include "platform/library.h"
#include "platform/tinygl/forward_to_opengl.h"

namespace {

constexpr TinyGlFunctions systemFunctions = {&createSystemGlContext, &destroySystemGlContext,
                                             TINYGL_FORWARDED_OPERATIONS TINYGL_ADAPTED_OPERATIONS};

constexpr LibraryHeader systemLibraryHeader = {libraryMagic, tinyGlLibraryName, tinyGlVersion,
                                               &systemFunctions};

}  // namespace

extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() {
  return &systemLibraryHeader;
}
