#include "tests/policy/null_window_system.h"

#include "platform/policy/frame_pace.h"

NullWindow nullWindows[2];

namespace {

struct NullState final : WindowSystemState {
  explicit NullState(NullWindow& w) : window(w) { ++window.statesMade; }
  ~NullState() override {
    ++window.statesDestroyed;
    window.destroyedWhileDispatching = window.destroyedWhileDispatching || window.dispatching;
  }
  NullWindow& window;
};

NullWindow& of(WindowSystemState& state) { return static_cast<NullState&>(state).window; }

template <int which>
std::unique_ptr<WindowSystemState> newState() {
  return std::make_unique<NullState>(nullWindows[which]);
}

MaybeWindowFailure connect(WindowSystemState& state, const WindowRequest&) { return of(state).connectFailure; }

MaybeWindowFailure makeWindow(WindowSystemState& state, const WindowRequest&, const char*, WindowGl& gl) {
  gl = WindowGl::openGl;
  return of(state).windowFailure;
}

void takeEvents(WindowSystemState& state, WindowEvents& events, bool wait) {
  NullWindow& w = of(state);
  w.dispatching = true;
  w.waits.push_back(wait);
  if (w.turns.empty()) {
    events.push_back(eventOf(WindowEvent::Kind::close));
  } else {
    for (const WindowEvent& event : w.turns.front()) events.push_back(event);
    w.turns.pop_front();
  }
  w.dispatching = false;
}

bool readyForFrame(WindowSystemState& state) { return of(state).ready; }
void swapBuffers(WindowSystemState& state) { of(state).swaps.push_back(monotonicNow()); }

void toggleFullScreen(WindowSystemState& state) {
  of(state).fullScreen = !of(state).fullScreen;
  ++of(state).toggles;
}

void limitWindowSize(WindowSystemState& state, int width, int height) {
  of(state).largestWidth = width;
  of(state).largestHeight = height;
}

// The system's callbacks at their moments, each a turn, until one ends the
// loop or the moments run out; then it closes, as a page that goes away.
template <int which>
void handOverTurns(WindowSystemState&, WindowTurn turn, void* loop) {
  const std::vector<std::int64_t> times = nullWindows[which].callbackTimes;
  for (const std::int64_t now : times)
    if (!turn(loop, now)) return;
  while (turn(loop, times.empty() ? 0 : times.back())) {
  }
}

}  // namespace

WindowSystem nullWindowSystem(int which, FramePacing pacing) {
  const bool callbacks = pacing == FramePacing::atCallbacks;
  return {.name = which == 0 ? "null0" : "null1",
          .pacing = pacing,
          .glInProcess = false,
          .newState = which == 0 ? &newState<0> : &newState<1>,
          .connect = &connect,
          .makeWindow = &makeWindow,
          .takeEvents = &takeEvents,
          .readyForFrame = &readyForFrame,
          .swapBuffers = &swapBuffers,
          .toggleFullScreen = &toggleFullScreen,
          .limitWindowSize = &limitWindowSize,
          .handOverTurns = !callbacks ? nullptr : which == 0 ? &handOverTurns<0> : &handOverTurns<1>};
}
