// The web backend's window operations: the page's canvas with a WebGL 2
// context, its size in device pixels, the document's key events and the
// browser's animation frames.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/fixed_function/es3_drawing.h"
#include "platform/policy/nearest_int.h"
#include "platform/policy/window_failure.h"
#include "platform/web/key_codes.h"
#include "platform/web/web.h"

namespace {

constexpr const char* canvas = "#canvas";

// The context of the one canvas, for the page's calls and the browser's
// callbacks.
GlContext pageContext = nullptr;

// The frames a scripted run was asked for, kept by the page by number:
// RGB, top row first, as a string of base64 in Module.keptFrames[frame].
EM_JS(void, keepFrame, (int frame, int width, int height, const unsigned char* rgba), {
  const rows = [];
  for (let y = height - 1; y >= 0; --y) {
    let row = "";
    for (let x = 0; x < width; ++x) {
      const at = rgba + (y * width + x) * 4;
      row += String.fromCharCode(HEAPU8[at], HEAPU8[at + 1], HEAPU8[at + 2]);
    }
    rows.push(row);
  }
  Module.keptFrames = Module.keptFrames || {};
  Module.keptFrames[frame] = {width : width, height : height, rgb : btoa(rows.join(""))};
});

std::int64_t nanoseconds(double milliseconds) { return static_cast<std::int64_t>(milliseconds * 1e6); }

// Tells the page of a key the program was given.
EM_JS(void, tellThePageOfKey, (int code), {
  if (Module.onKeyGiven) Module.onKeyGiven(code);
});

// The canvas's size on the page changes with the layout, and its size in
// device pixels also with the device pixel ratio alone (a zoom, another
// screen), which fires no resize: both are watched until the program ends.
EM_JS(void, watchCanvasSize, (), {
  const follow = () => { if (Module.watchingCanvasSize) Module._plenaraFollowCanvasSize(); };
  Module.watchingCanvasSize = new ResizeObserver(follow);
  Module.watchingCanvasSize.observe(Module.canvas);
  const watchRatio = () => {
    if (!Module.watchingCanvasSize) return;
    matchMedia("(resolution: " + devicePixelRatio + "dppx)").addEventListener("change", () => {
      follow();
      watchRatio();
    }, {once : true});
  };
  watchRatio();
});

EM_JS(void, stopWatchingCanvasSize, (), {
  if (Module.watchingCanvasSize) Module.watchingCanvasSize.disconnect();
  Module.watchingCanvasSize = null;
});

// The drawing buffer: the canvas's size on the page in device pixels, or
// where that is more than the browser gives, the largest it gives in the
// same proportions. The reshape callback hears the buffer's real size.
void followCanvasSize(GlContext context) {
  if (context->contextLost) return;
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int wantedWidth = static_cast<int>(std::lround(cssWidth * ratio));
  const int wantedHeight = static_cast<int>(std::lround(cssHeight * ratio));
  if (wantedWidth <= 0 || wantedHeight <= 0) return;  // not laid out (hidden)
  if (wantedWidth == context->wantedWidth && wantedHeight == context->wantedHeight) return;
  context->wantedWidth = wantedWidth;
  context->wantedHeight = wantedHeight;
  emscripten_set_canvas_element_size(canvas, wantedWidth, wantedHeight);
  int width = 0;
  int height = 0;
  emscripten_webgl_get_drawing_buffer_size(context->webgl, &width, &height);
  if (width < wantedWidth || height < wantedHeight) {
    const double scale = std::min(static_cast<double>(width) / wantedWidth, static_cast<double>(height) / wantedHeight);
    emscripten_set_canvas_element_size(canvas, std::max(1, static_cast<int>(wantedWidth * scale)),
                                       std::max(1, static_cast<int>(wantedHeight * scale)));
    emscripten_webgl_get_drawing_buffer_size(context->webgl, &width, &height);
  }
  if (width == context->width && height == context->height) return;
  context->width = width;
  context->height = height;
  if (context->callbacks.reshape != nullptr) context->callbacks.reshape(width, height);
}

// The browser took WebGL away: the page's default would be to give it up
// for good, which the callback's true prevents, so that it can come back.
EM_BOOL onContextLost(int, const void*, void* userData) {
  static_cast<GlContext>(userData)->contextLost = true;
  return EM_TRUE;
}

// WebGL is back, with none of the programs and buffers it had: the core is
// built again on it, with the program's lists and viewport, and the frames
// go on from where they stood.
EM_BOOL onContextRestored(int, const void*, void* userData) {
  const auto context = static_cast<GlContext>(userData);
  emscripten_webgl_make_context_current(context->webgl);
  forgetEs3Drawing();
  std::string failure;
  const CoreDrawing* drawing = startEs3Drawing(failure);
  if (drawing == nullptr) {
    std::fprintf(stderr, "plenara: WebGL came back, but the demo cannot draw on it: %s\n", failure.c_str());
    std::exit(EXIT_FAILURE);
  }
  rebuildCore(context->core, *drawing);
  context->contextLost = false;
  context->wantedWidth = context->wantedHeight = 0;
  followCanvasSize(context);
  return EM_TRUE;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* userData) {
  const auto context = static_cast<GlContext>(userData);
  const int code = characterCode(event->key, event->ctrlKey, event->altKey, event->metaKey);
  if (code < 0 || context->callbacks.keyboard == nullptr) return EM_FALSE;  // the browser's
  context->callbacks.keyboard(static_cast<unsigned char>(code), 0, 0);
  tellThePageOfKey(code);
  return EM_TRUE;
}

// One animation frame of the browser: a frame of the program when the pace
// says it is due and the program asked for one, and WebGL is there.
EM_BOOL onAnimationFrame(double time, void* userData) {
  const auto context = static_cast<GlContext>(userData);
  if (!context->running) return EM_FALSE;
  if (context->contextLost) return EM_TRUE;
  if (!frameIsDue(context->pace, nanoseconds(time))) return EM_TRUE;
  ScriptedCallbacks& callbacks = context->callbacks;
  if (callbacks.idle != nullptr) callbacks.idle();
  if (callbacks.redisplayPosted && callbacks.display != nullptr) {
    callbacks.redisplayPosted = false;
    callbacks.display();
  }
  return context->running ? EM_TRUE : EM_FALSE;
}

void readPixels(int width, int height, unsigned char* rgba) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void keepScriptedFrame(GlContext context) {
  const int frame = static_cast<int>(context->framesDrawn);
  if (!context->script.captures(frame)) return;
  unsigned char* rgba = static_cast<unsigned char*>(
      std::malloc(static_cast<std::size_t>(context->width) * static_cast<std::size_t>(context->height) * 4));
  if (rgba == nullptr) return;
  readPixels(context->width, context->height, rgba);
  keepFrame(frame, context->width, context->height, rgba);
  std::free(rgba);
}

// A scripted run draws in a canvas of the script's size, whatever the page's.
void takeTheScriptsSize(GlContext context) {
  context->width = context->script.width;
  context->height = context->script.height;
  emscripten_set_canvas_element_size(canvas, context->width, context->height);
}

}  // namespace

GlContext createWebContext(Library*) { return new (std::nothrow) GlContextState; }

void destroyWebContext(GlContext context) {
  context->running = false;
  emscripten_html5_remove_all_event_listeners();
  stopWatchingCanvasSize();
  if (context->core.drawing != nullptr) {
    releaseCore(context->core);
    stopEs3Drawing();
  }
  if (context->webgl > 0) emscripten_webgl_destroy_context(context->webgl);
  if (pageContext == context) pageContext = nullptr;
  delete context;
}

void adapted_glViewport(GlContext context, GLfloat x, GLfloat y, GLfloat width, GLfloat height) {
  coreViewport(context->core, nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
}

void adapted_glutInit(GlContext context, int*, char**) {
  context->windowSystemReady = true;
  context->pace = paceFromEnvironment();
  const char* script = std::getenv("TINYGL_WEB_SCRIPT");
  context->scripted = script != nullptr && *script != '\0';
  if (context->scripted) context->script = readScriptedRun(script);
}

// The canvas is laid out by the page; its size there is the window's.
void adapted_glutInitWindowPosition(GlContext, int, int) {}
void adapted_glutInitWindowSize(GlContext, int, int) {}
void adapted_glutInitDisplayMode(GlContext context, unsigned int mode) { context->displayMode = mode; }

int adapted_glutCreateWindow(GlContext context, const char* title) {
  if (!context->windowSystemReady || context->window != 0) {
    context->failure = windowFailureText(WindowFailure::notInitialised,
                                         "glutInit was not called first, or the window exists");
    return 0;
  }
  if (context->scripted && context->script.windowFails) {
    context->failure = windowFailureText(WindowFailure::noDisplay, "the script says the window fails");
    return 0;
  }
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.depth = (context->displayMode & tinyglModeDepth) != 0;
  attributes.stencil = EM_FALSE;
  context->webgl = emscripten_webgl_create_context(canvas, &attributes);
  if (context->webgl <= 0 || emscripten_webgl_make_context_current(context->webgl) != EMSCRIPTEN_RESULT_SUCCESS) {
    context->failure = windowFailureText(WindowFailure::noOpenGl, "this browser gives the page no WebGL 2");
    return 0;
  }
  std::string failure;
  const CoreDrawing* drawing = startEs3Drawing(failure);
  if (drawing == nullptr) {
    context->failure = windowFailureText(WindowFailure::noOpenGl, failure);
    return 0;
  }
  initialiseCore(context->core, *drawing);
  if (context->scripted) takeTheScriptsSize(context);
  emscripten_set_window_title(title);
  pageContext = context;
  context->window = 1;
  return context->window;
}

const char* adapted_tinyglWindowFailureReason(GlContext context) {
  return context->failure.empty() ? nullptr : context->failure.c_str();
}

void adapted_glutDisplayFunc(GlContext context, void (*callback)()) { context->callbacks.display = callback; }
void adapted_glutIdleFunc(GlContext context, void (*callback)()) { context->callbacks.idle = callback; }
void adapted_glutReshapeFunc(GlContext context, void (*callback)(int, int)) {
  context->callbacks.reshape = callback;
}
void adapted_glutKeyboardFunc(GlContext context, void (*callback)(unsigned char, int, int)) {
  context->callbacks.keyboard = callback;
}

// The page's loop is the browser's: the reshape to the canvas's size, then
// animation frames until the program ends. glutMainLoop does not return;
// main is left to the browser's event loop.
void adapted_glutMainLoop(GlContext context) {
  if (context->window == 0) return;
  // A scripted run draws all its frames at once, then returns.
  if (context->scripted) return runScriptedLoop(context->script, context->callbacks, context->turn);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, context, EM_FALSE, onKeyDown);
  emscripten_set_webglcontextlost_callback(canvas, context, EM_FALSE, onContextLost);
  emscripten_set_webglcontextrestored_callback(canvas, context, EM_FALSE, onContextRestored);
  followCanvasSize(context);
  watchCanvasSize();
  context->running = true;
  emscripten_request_animation_frame_loop(onAnimationFrame, context);
  // Leaves main to the browser's event loop; the animation frames keep the
  // program alive, and its exit() from a callback ends it with its exit
  // hooks run.
  emscripten_unwind_to_js_event_loop();
}

void adapted_glutPostRedisplay(GlContext context) { context->callbacks.redisplayPosted = true; }

// The browser shows the canvas when the animation frame's callback returns.
void adapted_glutSwapBuffers(GlContext context) {
  if (context->window == 0) return;
  if (context->scripted) keepScriptedFrame(context);
  ++context->framesDrawn;
}

extern "C" EMSCRIPTEN_KEEPALIVE void plenaraPressKey(int code) {
  if (pageContext == nullptr || pageContext->callbacks.keyboard == nullptr || code < 0 || code > 255) return;
  pageContext->callbacks.keyboard(static_cast<unsigned char>(code), 0, 0);
  tellThePageOfKey(code);
}

extern "C" EMSCRIPTEN_KEEPALIVE void plenaraFollowCanvasSize() {
  if (pageContext != nullptr && pageContext->running) followCanvasSize(pageContext);
}

extern "C" EMSCRIPTEN_KEEPALIVE long plenaraFramesDrawn() {
  return pageContext != nullptr ? pageContext->framesDrawn : 0;
}
