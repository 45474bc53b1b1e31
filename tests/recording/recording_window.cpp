// The recording library's window system: primitives only, as every window
// system's. Its window is the script's (scripted_events.h); nothing is
// drawn, and nobody watches the frames.
#include "tests/recording/recording_library.h"

namespace {

struct ScriptedWindow final : WindowSystemState {
  ScriptedTurns turns;
};

ScriptedWindow& scriptedOf(WindowSystemState& state) { return static_cast<ScriptedWindow&>(state); }

// The script of the context whose window this is: the one the library made
// last.
std::unique_ptr<WindowSystemState> newState() {
  auto state = std::make_unique<ScriptedWindow>();
  state->turns.script = recording().script;
  return state;
}

MaybeWindowFailure connect(WindowSystemState& state, const WindowRequest&) {
  if (scriptedOf(state).turns.script.windowFails)
    return windowFailure(WindowFailureKind::noDisplay, "the script says the window fails");
  return {};
}

MaybeWindowFailure makeWindow(WindowSystemState&, const WindowRequest&, const char*, WindowGl& gl) {
  gl = WindowGl::openGl;
  return {};
}

void takeEvents(WindowSystemState& state, WindowEvents& events, bool) {
  takeScriptedEvents(scriptedOf(state).turns, events);
}

bool readyForFrame(WindowSystemState&) { return true; }
void showNothing(WindowSystemState&) {}
void fillNoScreen(WindowSystemState&) {}
void tellNoWindowManager(WindowSystemState&, int, int) {}

}  // namespace

const WindowSystem recordingWindowSystem = {.name = "recording",
                                            .pacing = FramePacing::none,
                                            .glInProcess = false,
                                            .newState = &newState,
                                            .connect = &connect,
                                            .makeWindow = &makeWindow,
                                            .takeEvents = &takeEvents,
                                            .readyForFrame = &readyForFrame,
                                            .swapBuffers = &showNothing,
                                            .toggleFullScreen = &fillNoScreen,
                                            .limitWindowSize = &tellNoWindowManager,
                                            .handOverTurns = nullptr};
