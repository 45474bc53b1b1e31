#include "platform/policy/window_policy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/policy/address_space_limit.h"
#include "platform/policy/error_capture.h"
#include "platform/policy/printable_text.h"
#include "platform/policy/stack_limit.h"
#include "platform/policy/window_limits.h"

namespace {

bool resting(const WindowState& w) {
  return w.visibility.hidden || w.visibility.covered || w.visibility.offScreen || w.tooLarge;
}

bool canDisplay(const WindowState& w) { return w.reshaped && !resting(w) && w.callbacks.display != nullptr; }

int refuseWindow(WindowState& w, WindowFailure failure) {
  w.failureReason = windowFailureText(failure);
  w.failure = std::move(failure);
  return 0;
}

std::string systemNames(WindowSystems systems) {
  std::string names;
  for (const WindowSystem* system : systems) names += (names.empty() ? "" : ", ") + std::string(system->name);
  return names;
}

bool anyHasItsGlInProcess(WindowSystems systems) {
  for (const WindowSystem* system : systems)
    if (system->glInProcess) return true;
  return false;
}

// What the GL in the process needs before any window system connects: the
// stack its shader compiler takes, and an address space its threads fit in.
MaybeWindowFailure glNeedsProblem() {
  if (MaybeWindowFailure tooSmall = stackLimitProblem()) return tooSmall;
  return fitGlToAddressSpaceLimit();
}

void forgetTheSystem(WindowState& w) {
  w.systemState.reset();
  w.system = nullptr;
}

MaybeWindowFailure connectTo(WindowState& w, const WindowSystem& system) {
  w.system = &system;
  w.systemState = system.newState();
  MaybeWindowFailure failure = system.connect(*w.systemState, w.request);
  if (failure) forgetTheSystem(w);
  return failure;
}

// The window system PLENARA_WINDOW_SYSTEM names, connected to.
MaybeWindowFailure connectToTheChosenSystem(WindowState& w, WindowSystems systems, const char* chosen) {
  for (const WindowSystem* system : systems)
    if (std::strcmp(system->name, chosen) == 0) return connectTo(w, *system);
  return windowFailure(WindowFailureKind::noDisplay, "PLENARA_WINDOW_SYSTEM is '" + printableText(chosen) +
                                                         "', which is none of this library's: " +
                                                         systemNames(systems));
}

// The first of the window systems that answers, connected to. Where none
// is there, the failure names what each looked for; any other failure is
// the answer of the system that gave it.
MaybeWindowFailure connectToAWindowSystem(WindowState& w, WindowSystems systems) {
  const char* chosen = std::getenv("PLENARA_WINDOW_SYSTEM");
  if (chosen != nullptr && *chosen != '\0') return connectToTheChosenSystem(w, systems, chosen);
  std::string lookedFor;
  for (const WindowSystem* system : systems) {
    MaybeWindowFailure failure = connectTo(w, *system);
    if (!failure) return {};
    if (failure->kind != WindowFailureKind::noDisplay || systems.size() == 1) return failure;
    lookedFor += (lookedFor.empty() ? "" : "; ") + std::string(system->name) + ": " + failure->details;
  }
  return windowFailure(WindowFailureKind::noDisplay, lookedFor);
}

// The GL operations go to the core where the window's GL is OpenGL ES 3.
MaybeWindowFailure startTheCore(WindowState& w) {
  if (w.gl != WindowGl::openGlEs3) return {};
  if (w.core.start == nullptr)
    return windowFailure(WindowFailureKind::noOpenGl, "the window speaks only OpenGL ES 3, and this library has no "
                                                      "fixed-function core for it");
  return w.core.start(*w.core.core);
}

bool coreIsDrawing(const WindowState& w) { return w.core.core != nullptr && w.core.core->drawing != nullptr; }

// A size too large to draw rests the window, said once, the first time.
void followSize(WindowState& w, int width, int height) {
  w.width = width;
  w.height = height;
  // Worked out anew for each size, so shrinking ends the rest: 20000 x 20000 needs 4.8 billion
  // bytes and rests, 18918 x 18918 just fits.
  w.tooLarge = tooLargeToDraw(width, height);
  if (w.tooLarge && !w.saidTooLarge) {
    w.saidTooLarge = true;
    std::fputs(tooLargeLine(width, height).c_str(), stderr);
  }
}

void carryOut(WindowState& w, const WindowEvent& event) {
  switch (event.kind) {
    case WindowEvent::Kind::reshape:
      if (w.reshaped && event.width == w.width && event.height == w.height) break;
      followSize(w, event.width, event.height);
      w.reshaped = true;
      if (w.callbacks.reshape != nullptr) w.callbacks.reshape(event.width, event.height);
      break;
    case WindowEvent::Kind::key:
      if (w.callbacks.keyboard != nullptr) w.callbacks.keyboard(event.key, event.x, event.y);
      break;
    case WindowEvent::Kind::fullScreen:
      w.system->toggleFullScreen(*w.systemState);
      break;
    case WindowEvent::Kind::expose:
      w.redisplayPosted = true;
      break;
    case WindowEvent::Kind::visibility:
      w.visibility = event.visibility;
      break;
    case WindowEvent::Kind::close:
      w.closed = true;
      break;
    case WindowEvent::Kind::glRestored:
      if (coreIsDrawing(w)) w.core.rebuild(*w.core.core);
      break;
    case WindowEvent::Kind::lost:
      endForLostWindow(event.line.c_str());
  }
}

// Whether the loop has a frame to draw as things stand: then it does not
// wait for events.
bool hasWork(WindowState& w) {
  if (!w.system->readyForFrame(*w.systemState)) return false;
  return (!resting(w) && w.callbacks.idle != nullptr) || (w.redisplayPosted && canDisplay(w));
}

// What the window system has to say, waited for when there is nothing to
// draw, and carried out one event at a time. A window system whose own
// callbacks take the turns is never waited on: the next callback is its
// wait.
void takeEvents(WindowState& w) {
  const bool wait = w.system->pacing != FramePacing::atCallbacks && !hasWork(w);
  w.system->takeEvents(*w.systemState, w.events, wait);
  while (!w.events.empty() && !w.closed) {
    const WindowEvent event = std::move(w.events.front());
    w.events.pop_front();
    carryOut(w, event);
  }
}

// A turn taken by the window system's callbacks; the last lets go of the
// window.
bool turnOfHandedOverLoop(void* loop, std::int64_t now) {
  WindowState& w = *static_cast<WindowState*>(loop);
  if (takeTurn(w, now)) return true;
  letGoOfTheWindow(w);
  return false;
}

}  // namespace

void startWindowing(WindowState& w, int* argc, char** argv) {
  if (w.initialised) return;
  w.initialised = true;
  w.request.argc = argc;
  w.request.argv = argv;
  w.pace = paceFromEnvironment();
}

void askForWindowPosition(WindowState& w, int x, int y) {
  w.request.positionGiven = true;
  w.request.x = x;
  w.request.y = y;
}

void askForWindowSize(WindowState& w, int width, int height) {
  w.request.sizeGiven = true;
  w.request.width = width;
  w.request.height = height;
}

void askForDisplayMode(WindowState& w, unsigned int mode) {
  w.request.displayModeGiven = true;
  w.request.displayMode = mode;
}

int createWindow(WindowState& w, const char* title, WindowSystems systems) {
  if (w.failure) return 0;
  if (!w.initialised || w.hasWindow)
    return refuseWindow(w, windowFailure(WindowFailureKind::notInitialised,
                                         w.hasWindow ? "the program has its window already"
                                                     : "glutInit was not called first"));
  if (anyHasItsGlInProcess(systems))
    if (MaybeWindowFailure unmet = glNeedsProblem()) return refuseWindow(w, *unmet);
  StandardErrorCapture words;
  MaybeWindowFailure failure = connectToAWindowSystem(w, systems);
  if (!failure) failure = w.system->makeWindow(*w.systemState, w.request, title, w.gl);
  if (!failure) failure = startTheCore(w);
  if (failure) {
    letGoOfTheWindow(w);
    return refuseWindow(w, *failure);
  }
  words.release();
  w.system->limitWindowSize(*w.systemState, largestSquareWindow, largestSquareWindow);
  w.hasWindow = true;
  return 1;
}

const char* windowFailureReason(const WindowState& w) { return w.failure ? w.failureReason.c_str() : nullptr; }

void runMainLoop(WindowState& w) {
  if (!w.hasWindow) return;
  if (w.system->handOverTurns != nullptr) return w.system->handOverTurns(*w.systemState, &turnOfHandedOverLoop, &w);
  while (takeTurn(w, monotonicNow())) {
  }
  letGoOfTheWindow(w);
}

bool takeTurn(WindowState& w, std::int64_t now) {
  takeEvents(w);
  if (w.closed) return false;
  if (!w.system->readyForFrame(*w.systemState)) return true;
  if (w.system->pacing == FramePacing::atCallbacks && !frameIsDue(w.pace, now)) return true;
  if (!resting(w) && w.callbacks.idle != nullptr) w.callbacks.idle();
  if (w.redisplayPosted && canDisplay(w)) {
    w.redisplayPosted = false;
    w.callbacks.display();
  }
  return true;
}

void postRedisplay(WindowState& w) {
  if (w.hasWindow) w.redisplayPosted = true;
}

void swapWindowBuffers(WindowState& w) {
  if (!w.hasWindow) return;
  if (w.system->pacing != FramePacing::atSwap) return w.system->swapBuffers(*w.systemState);
  const std::int64_t handedAt = holdToShowingTime(w.pace);
  w.system->swapBuffers(*w.systemState);
  noteFrameShown(w.pace, handedAt, monotonicNow());
}

void letGoOfTheWindow(WindowState& w) {
  if (coreIsDrawing(w)) w.core.stop(*w.core.core);
  forgetTheSystem(w);
  w.hasWindow = false;
}

void endForLostWindow(const char* line) {
  // _exit does not flush stdio, so buffered output would be lost without this.
  std::fflush(stdout);
  endForLostWindowFromSignal(line);
}

void endForLostWindowFromSignal(const char* line) {
  endStandardErrorCapture();
  writeToStandardError(line);
  std::_Exit(EXIT_FAILURE);
}
