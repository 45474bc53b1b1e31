#include <emscripten/html5.h>

#include "platform/tinygl/tinygl.h"
#include "platform/web/web.h"

namespace web {

MaybeWindowFailure makeCanvasContext(unsigned int displayMode, const char* title,
                                     EMSCRIPTEN_WEBGL_CONTEXT_HANDLE& webgl) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.depth = (displayMode & tinyglModeDepth) != 0;
  attributes.stencil = EM_FALSE;
  webgl = emscripten_webgl_create_context(canvas, &attributes);
  if (webgl <= 0 || emscripten_webgl_make_context_current(webgl) != EMSCRIPTEN_RESULT_SUCCESS)
    return windowFailure(WindowFailureKind::noOpenGl, "this browser gives the page no WebGL 2");
  emscripten_set_window_title(title);
  return {};
}

void destroyCanvasContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl) {
  if (webgl > 0) emscripten_webgl_destroy_context(webgl);
}

}  // namespace web
