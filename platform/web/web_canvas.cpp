// The page as a user sees it: the canvas with a WebGL 2 context, its size
// in device pixels, the document's key events and the page's buttons, and
// the browser's animation frames, which take the turns of the policy's
// loop. The browser's callbacks only note what happened; the policy carries
// it out in the next turn.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/web/key_codes.h"
#include "platform/web/web.h"

namespace web {

namespace {

struct PageCanvas final : WindowSystemState {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = 0;
  WindowEvents heard;  // the browser's callbacks', for the policy to take
  bool sizeToFollow = true;  // the canvas's size on the page may have changed
  int wantedWidth = 0;  // the canvas's size on the page in device pixels, which the buffer follows
  int wantedHeight = 0;
  bool contextLost = false;  // the browser took WebGL away: nothing is drawn until it comes back
  WindowTurn turn = nullptr;  // the policy's, taken at each animation frame
  void* loop = nullptr;
  long framesDrawn = 0;

  ~PageCanvas() override;
};

// The page's calls carry no data of ours: they are about this canvas while
// it lives.
PageCanvas* page = nullptr;

PageCanvas& canvasOf(WindowSystemState& state) { return static_cast<PageCanvas&>(state); }

std::int64_t nanoseconds(double milliseconds) { return static_cast<std::int64_t>(milliseconds * 1e6); }

// Tells the page of a key the program is given.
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
// same proportions. The reshape gives the buffer's real size.
void followCanvasSize(PageCanvas& c) {
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int wantedWidth = static_cast<int>(std::lround(cssWidth * ratio));
  const int wantedHeight = static_cast<int>(std::lround(cssHeight * ratio));
  if (wantedWidth <= 0 || wantedHeight <= 0) return;  // not laid out (hidden)
  if (wantedWidth == c.wantedWidth && wantedHeight == c.wantedHeight) return;
  c.wantedWidth = wantedWidth;
  c.wantedHeight = wantedHeight;
  emscripten_set_canvas_element_size(canvas, wantedWidth, wantedHeight);
  int width = 0;
  int height = 0;
  emscripten_webgl_get_drawing_buffer_size(c.webgl, &width, &height);
  if (width < wantedWidth || height < wantedHeight) {
    const double scale = std::min(static_cast<double>(width) / wantedWidth, static_cast<double>(height) / wantedHeight);
    emscripten_set_canvas_element_size(canvas, std::max(1, static_cast<int>(wantedWidth * scale)),
                                       std::max(1, static_cast<int>(wantedHeight * scale)));
    emscripten_webgl_get_drawing_buffer_size(c.webgl, &width, &height);
  }
  c.heard.push_back(reshapeEvent(width, height));
}

// The browser took WebGL away: the page's default would be to give it up
// for good, which the callback's true prevents, so that it can come back.
EM_BOOL onContextLost(int, const void*, void* data) {
  static_cast<PageCanvas*>(data)->contextLost = true;
  return EM_TRUE;
}

// WebGL is back, with none of the programs and buffers it had: the policy
// has the core build them again, and the buffer takes the canvas's size.
EM_BOOL onContextRestored(int, const void*, void* data) {
  PageCanvas& c = *static_cast<PageCanvas*>(data);
  emscripten_webgl_make_context_current(c.webgl);
  c.contextLost = false;
  c.heard.push_back(eventOf(WindowEvent::Kind::glRestored));
  c.wantedWidth = c.wantedHeight = 0;
  c.sizeToFollow = true;
  return EM_TRUE;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* data) {
  const int code = characterCode(event->key, event->ctrlKey, event->altKey, event->metaKey);
  if (code < 0) return EM_FALSE;  // the browser's
  static_cast<PageCanvas*>(data)->heard.push_back(keyEvent(static_cast<unsigned char>(code)));
  return EM_TRUE;
}

// One animation frame of the browser: one turn of the loop. A turn that
// ends the loop has let go of the canvas.
EM_BOOL onAnimationFrame(double time, void* data) {
  const PageCanvas& c = *static_cast<PageCanvas*>(data);
  return c.turn(c.loop, nanoseconds(time)) ? EM_TRUE : EM_FALSE;
}

std::unique_ptr<WindowSystemState> newState() {
  auto state = std::make_unique<PageCanvas>();
  page = state.get();
  return state;
}

// The canvas is laid out by the page; its size there is the window's.
MaybeWindowFailure connect(WindowSystemState&, const WindowRequest&) { return {}; }

MaybeWindowFailure makeWindow(WindowSystemState& state, const WindowRequest& request, const char* title,
                              WindowGl& gl) {
  gl = WindowGl::openGlEs3;
  return makeCanvasContext(request.displayMode, title, canvasOf(state).webgl);
}

// The keys handed to the policy are the keys the program is given: the
// page hears of them as they go.
void takeEvents(WindowSystemState& state, WindowEvents& events, bool) {
  PageCanvas& c = canvasOf(state);
  if (c.sizeToFollow && !c.contextLost) {
    c.sizeToFollow = false;
    followCanvasSize(c);
  }
  for (WindowEvent& event : c.heard) {
    if (event.kind == WindowEvent::Kind::key) tellThePageOfKey(event.key);
    events.push_back(std::move(event));
  }
  c.heard.clear();
}

bool readyForFrame(WindowSystemState& state) { return !canvasOf(state).contextLost; }

// The browser shows the canvas when the animation frame's callback returns.
void swapBuffers(WindowSystemState& state) { ++canvasOf(state).framesDrawn; }

// Leaves main to the browser's event loop: the animation frames keep the
// program alive, and its exit() from a callback ends it with its exit
// hooks run.
void handOverTurns(WindowSystemState& state, WindowTurn turn, void* loop) {
  PageCanvas& c = canvasOf(state);
  c.turn = turn;
  c.loop = loop;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, &c, EM_FALSE, onKeyDown);
  emscripten_set_webglcontextlost_callback(canvas, &c, EM_FALSE, onContextLost);
  emscripten_set_webglcontextrestored_callback(canvas, &c, EM_FALSE, onContextRestored);
  watchCanvasSize();
  emscripten_request_animation_frame_loop(onAnimationFrame, &c);
  emscripten_unwind_to_js_event_loop();
}

PageCanvas::~PageCanvas() {
  emscripten_html5_remove_all_event_listeners();
  stopWatchingCanvasSize();
  destroyCanvasContext(webgl);
  if (page == this) page = nullptr;
}

}  // namespace

extern const WindowSystem canvasWindowSystem = {.name = "web",
                                                .pacing = FramePacing::atCallbacks,
                                                .glInProcess = false,
                                                .newState = &newState,
                                                .connect = &connect,
                                                .makeWindow = &makeWindow,
                                                .takeEvents = &takeEvents,
                                                .readyForFrame = &readyForFrame,
                                                .swapBuffers = &swapBuffers,
                                                .toggleFullScreen = &leaveTheScreenToThePage,
                                                .limitWindowSize = &leaveTheSizeToThePage,
                                                .handOverTurns = &handOverTurns};

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void plenaraPressKey(int code) {
  if (web::page == nullptr || code < 0 || code > 255) return;
  web::page->heard.push_back(keyEvent(static_cast<unsigned char>(code)));
}

extern "C" EMSCRIPTEN_KEEPALIVE void plenaraFollowCanvasSize() {
  if (web::page != nullptr) web::page->sizeToFollow = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE long plenaraFramesDrawn() { return web::page != nullptr ? web::page->framesDrawn : 0; }
