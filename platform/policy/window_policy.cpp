#include "platform/policy/window_policy.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/fixed_function/es3_drawing.h"
#include "platform/policy/address_space_limit.h"
#include "platform/policy/error_capture.h"
#include "platform/policy/module_window_systems.h"
#include "platform/policy/stack_limit.h"
#include "platform/policy/window_failure.h"
#include "platform/policy/window_limits.h"

namespace {

bool hasWindow(const WindowState& w) { return w.window != 0; }

bool resting(const WindowState& w) {
  return w.visibility.hidden || w.visibility.covered || w.visibility.offScreen || w.tooLarge;
}

bool canDisplay(const WindowState& w) { return w.reshaped && !w.tooLarge && w.callbacks.display != nullptr; }

bool isOfKind(const std::string& failure, WindowFailure kind) {
  return failure.rfind(windowFailureText(kind, ""), 0) == 0;
}

std::string systemNames() {
  std::string names;
  for (int i = 0; i < moduleWindowSystemCount; ++i) names += (i > 0 ? ", " : "") + std::string(moduleWindowSystems[i]->name);
  return names;
}

// The window system PLENARA_WINDOW_SYSTEM names, connected to.
std::string connectToTheChosenSystem(WindowState& w, const char* chosen) {
  for (int i = 0; i < moduleWindowSystemCount; ++i)
    if (std::strcmp(moduleWindowSystems[i]->name, chosen) == 0) {
      w.system = moduleWindowSystems[i];
      return w.system->connect(w.request);
    }
  return windowFailureText(WindowFailure::noDisplay, std::string("PLENARA_WINDOW_SYSTEM is '") + chosen +
                                                         "', which is none of this library's: " + systemNames());
}

// The first of the module's window systems that answers, connected to.
// Where none is there, the line names what each looked for; any other
// failure is the answer of the system that gave it.
std::string connectToAWindowSystem(WindowState& w) {
  const char* chosen = std::getenv("PLENARA_WINDOW_SYSTEM");
  if (chosen != nullptr && *chosen != '\0') return connectToTheChosenSystem(w, chosen);
  const std::string nowhere = windowFailureText(WindowFailure::noDisplay, "");
  std::string lookedFor;
  for (int i = 0; i < moduleWindowSystemCount; ++i) {
    const std::string failure = moduleWindowSystems[i]->connect(w.request);
    if (failure.empty()) {
      w.system = moduleWindowSystems[i];
      return {};
    }
    if (!isOfKind(failure, WindowFailure::noDisplay) || moduleWindowSystemCount == 1) return failure;
    lookedFor += (lookedFor.empty() ? "" : "; ") + std::string(moduleWindowSystems[i]->name) + ": " +
                 failure.substr(nowhere.size());
  }
  return nowhere + lookedFor;
}

// The GL operations go to the core where the window's GL is OpenGL ES 3.
std::string startTheCore(GlContextState& context) {
  if (context.window.gl != WindowGl::openGlEs3) return {};
  std::string failure;
  const CoreDrawing* drawing = startEs3Drawing(failure);
  if (drawing == nullptr) return windowFailureText(WindowFailure::noOpenGl, failure);
  initialiseCore(context.core, *drawing);
  return {};
}

void letGoOfTheWindow(GlContextState& context) {
  WindowState& w = context.window;
  if (context.core.drawing != nullptr) {
    releaseCore(context.core);
    stopEs3Drawing();
  }
  if (w.system != nullptr) w.system->disconnect();
  w.system = nullptr;
  w.window = 0;
}

// A size too large to draw rests the window, said once, the first time.
void followSize(WindowState& w, int width, int height) {
  w.width = width;
  w.height = height;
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
      w.system->toggleFullScreen();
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
    case WindowEvent::Kind::lost:
      endForLostWindow(event.line.c_str());
  }
}

// What the window system has to say, waited for when there is nothing to
// draw, and carried out one event at a time.
void takeEvents(WindowState& w) {
  const bool ready = w.system->readyForFrame();
  const bool drawing = ready && ((!resting(w) && w.callbacks.idle != nullptr) || (w.redisplayPosted && canDisplay(w)));
  w.system->takeEvents(w.events, !drawing);
  while (!w.events.empty() && !w.closed) {
    const WindowEvent event = std::move(w.events.front());
    w.events.pop_front();
    carryOut(w, event);
  }
}

}  // namespace

GlContext createPolicyContext(Library*) { return new (std::nothrow) GlContextState; }

void destroyPolicyContext(GlContext context) {
  letGoOfTheWindow(*context);
  delete context;
}

void endForLostWindow(const char* line) {
  std::fflush(stdout);
  endForLostWindowFromSignal(line);
}

void endForLostWindowFromSignal(const char* line) {
  endStandardErrorCapture();
  (void)!write(STDERR_FILENO, line, std::strlen(line));
  _exit(EXIT_FAILURE);
}

void adapted_glutInit(GlContext context, int* argc, char** argv) {
  WindowState& w = context->window;
  if (w.initialised) return;
  w.initialised = true;
  w.request.argc = argc;
  w.request.argv = argv;
  w.pace = paceFromEnvironment();
}

void adapted_glutInitWindowPosition(GlContext context, int x, int y) {
  WindowRequest& request = context->window.request;
  request.positionGiven = true;
  request.x = x;
  request.y = y;
}

void adapted_glutInitWindowSize(GlContext context, int width, int height) {
  WindowRequest& request = context->window.request;
  request.sizeGiven = true;
  request.width = width;
  request.height = height;
}

void adapted_glutInitDisplayMode(GlContext context, unsigned int mode) {
  context->window.request.displayModeGiven = true;
  context->window.request.displayMode = mode;
}

int adapted_glutCreateWindow(GlContext context, const char* title) {
  WindowState& w = context->window;
  if (!w.failure.empty()) return 0;
  if (!w.initialised || hasWindow(w)) {
    w.failure = windowFailureText(WindowFailure::notInitialised,
                                  hasWindow(w) ? "the program has its window already" : "glutInit was not called first");
    return 0;
  }
  w.failure = stackLimitProblem();
  if (w.failure.empty()) w.failure = fitGlToAddressSpaceLimit();
  if (!w.failure.empty()) return 0;
  StandardErrorCapture words;
  w.failure = connectToAWindowSystem(w);
  if (!w.failure.empty()) {
    w.system = nullptr;
    return 0;
  }
  if (!w.system->watched) w.pace.lifted = true;
  w.failure = w.system->makeWindow(w.request, title, w.gl);
  if (w.failure.empty()) w.failure = startTheCore(*context);
  if (!w.failure.empty()) {
    letGoOfTheWindow(*context);
    return 0;
  }
  words.release();
  w.system->limitWindowSize(largestSquareWindow, largestSquareWindow);
  w.window = 1;
  return w.window;
}

const char* adapted_tinyglWindowFailureReason(GlContext context) {
  return context->window.failure.empty() ? nullptr : context->window.failure.c_str();
}

void adapted_glutDisplayFunc(GlContext context, void (*callback)()) { context->window.callbacks.display = callback; }
void adapted_glutIdleFunc(GlContext context, void (*callback)()) { context->window.callbacks.idle = callback; }
void adapted_glutReshapeFunc(GlContext context, void (*callback)(int, int)) {
  context->window.callbacks.reshape = callback;
}
void adapted_glutKeyboardFunc(GlContext context, void (*callback)(unsigned char, int, int)) {
  context->window.callbacks.keyboard = callback;
}

// Runs until the window is closed, which lets go of it; the program may
// end it sooner, with exit from a callback.
void adapted_glutMainLoop(GlContext context) {
  WindowState& w = context->window;
  if (!hasWindow(w)) return;
  while (!w.closed) {
    takeEvents(w);
    if (w.closed) break;
    if (!w.system->readyForFrame()) continue;
    if (!resting(w) && w.callbacks.idle != nullptr) w.callbacks.idle();
    if (w.redisplayPosted && canDisplay(w)) {
      w.redisplayPosted = false;
      w.callbacks.display();
    }
  }
  letGoOfTheWindow(*context);
}

void adapted_glutPostRedisplay(GlContext context) {
  if (hasWindow(context->window)) context->window.redisplayPosted = true;
}

void adapted_glutSwapBuffers(GlContext context) {
  WindowState& w = context->window;
  if (hasWindow(w)) showAtPace(w.pace, w.system->swapBuffers);
}
