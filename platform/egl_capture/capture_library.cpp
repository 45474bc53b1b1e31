// The capture library's entry point and its table: GL operations go one to
// one to OpenGL, as in the shipped library; window operations are the
// scripted loop of capture_loop.cpp.
#include <GL/gl.h>

#include "platform/egl_capture/capture_library.h"
#include "platform/library.h"
#include "platform/tinygl/forward_to_opengl.h"

namespace {

constexpr TinyGlFunctions captureFunctions = {&createCaptureContext, &destroyCaptureContext,
                                              TINYGL_FORWARDED_OPERATIONS TINYGL_ADAPTED_OPERATIONS};

constexpr LibraryHeader captureLibraryHeader = {libraryMagic, tinyGlLibraryName, tinyGlVersion,
                                                &captureFunctions};

}  // namespace

extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() {
  return &captureLibraryHeader;
}
