// A scripted run in the page, for tests: the canvas at the script's size,
// whatever the page's, its events from the script (scripted_events.h), and
// the frames it names handed to the page, which keeps them by number. The
// policy's own loop takes the turns, all at once: glutMainLoop returns
// when the script ends.
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <cstdlib>

#include "platform/policy/scripted_events.h"
#include "platform/web/web.h"

namespace web {

namespace {

struct ScriptedCanvas final : WindowSystemState {
  ScriptedTurns turns;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = 0;
  int framesDrawn = 0;

  ~ScriptedCanvas() override { destroyCanvasContext(webgl); }
};

ScriptedCanvas& scriptedOf(WindowSystemState& state) { return static_cast<ScriptedCanvas&>(state); }

// Frame `frame` for the page: RGB, top row first, as a string of base64 in
// Module.keptFrames[frame].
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

void keepScriptedFrame(const ScriptedRun& script, int frame) {
  const auto size = static_cast<std::size_t>(script.width) * static_cast<std::size_t>(script.height) * 4;
  auto* rgba = static_cast<unsigned char*>(std::malloc(size));
  if (rgba == nullptr) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, script.width, script.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  keepFrame(frame, script.width, script.height, rgba);
  std::free(rgba);
}

std::unique_ptr<WindowSystemState> newState() { return std::make_unique<ScriptedCanvas>(); }

MaybeWindowFailure connect(WindowSystemState& state, const WindowRequest&) {
  const char* script = std::getenv("TINYGL_WEB_SCRIPT");
  if (script == nullptr || *script == '\0')
    return windowFailure(WindowFailureKind::noDisplay, "TINYGL_WEB_SCRIPT is not set");
  scriptedOf(state).turns.script = readScriptedRun(script);
  if (scriptedOf(state).turns.script.windowFails)
    return windowFailure(WindowFailureKind::noDisplay, "the script says the window fails");
  return {};
}

MaybeWindowFailure makeWindow(WindowSystemState& state, const WindowRequest& request, const char* title,
                              WindowGl& gl) {
  ScriptedCanvas& c = scriptedOf(state);
  gl = WindowGl::openGlEs3;
  MaybeWindowFailure failure = makeCanvasContext(request.displayMode, title, c.webgl);
  if (!failure) emscripten_set_canvas_element_size(canvas, c.turns.script.width, c.turns.script.height);
  return failure;
}

void takeEvents(WindowSystemState& state, WindowEvents& events, bool) {
  takeScriptedEvents(scriptedOf(state).turns, events);
}

bool readyForFrame(WindowSystemState&) { return true; }

void swapBuffers(WindowSystemState& state) {
  ScriptedCanvas& c = scriptedOf(state);
  if (c.turns.script.captures(c.framesDrawn)) keepScriptedFrame(c.turns.script, c.framesDrawn);
  ++c.framesDrawn;
}

}  // namespace

extern const WindowSystem scriptWindowSystem = {.name = "web_script",
                                                .pacing = FramePacing::none,
                                                .glInProcess = false,
                                                .newState = &newState,
                                                .connect = &connect,
                                                .makeWindow = &makeWindow,
                                                .takeEvents = &takeEvents,
                                                .readyForFrame = &readyForFrame,
                                                .swapBuffers = &swapBuffers,
                                                .toggleFullScreen = &leaveTheScreenToThePage,
                                                .limitWindowSize = &leaveTheSizeToThePage,
                                                .handOverTurns = nullptr};

}  // namespace web
