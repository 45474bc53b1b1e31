/*
 * Sends the program's GL calls to a FixedFunctionCore by exchanging the global function table and
 * context, while the library's own pair is kept aside for swaps. startCore must run first, with
 * the library still bound, because it saves that pair; useCore and useLibrary then switch between
 * the two.
 */
#include "bench/core_frames.h"

#include <cstdio>
#include <string>

#include "app/frame_loop.h"
#include "app/lighting.h"
#include "gl/binding.h"
#include "platform/fixed_function/es3_drawing.h"
#include "platform/fixed_function/fixed_function_core.h"
#include "platform/tinygl/do_nothing.h"
#include "platform/policy/nearest_int.h"

// The core's table reads its state through the context, as a backend's does.
struct GlContextState {
  FixedFunctionCore core;
};

namespace {

GlContextState coreContext;
const TinyglFunctions* libraryFunctions = nullptr;
GlContext libraryContext = nullptr;

TINYGL_GL_OPERATIONS(TINYGL_CORE_FORWARD)

void viewport(GlContext context, GLfloat x, GLfloat y, GLfloat width, GLfloat height) {
  coreViewport(context->core, nearestInt(x), nearestInt(y), nearestInt(width), nearestInt(height));
}

void swapThroughTheLibrary(GlContext) { libraryFunctions->glutSwapBuffers(libraryContext); }

TinyglFunctions coreTable() {
  TinyglFunctions table = {nullptr, nullptr, TINYGL_CORE_OPERATIONS TINYGL_DO_NOTHING_WINDOW_OPERATIONS};
  // The window operations in the table do nothing, so the swap has to be replaced for frames to be
  // shown.
  table.glViewport = viewport;
  table.glutSwapBuffers = swapThroughTheLibrary;
  return table;
}

const TinyglFunctions coreFunctions = coreTable();

}  // namespace

bool startCore() {
  libraryFunctions = glFunctions;
  libraryContext = glContext;
  std::string failure;
  const CoreDrawing* drawing = startEs3Drawing(failure);
  if (drawing == nullptr) return std::fprintf(stderr, "the core does not start: %s\n", failure.c_str()), false;
  initialiseCore(coreContext.core, *drawing);
  useCore();
  // The binding already points at the core, so this state lands there and leaves the library's
  // lighting alone.
  setFixedGlState();
  onReshape(640, 480);
  useLibrary();
  return true;
}

void useCore() {
  resumeEs3Drawing();
  glFunctions = &coreFunctions;
  glContext = &coreContext;
}

void useLibrary() {
  // Skipped when the library is already bound, so a repeated call leaves GL's bindings untouched.
  if (glFunctions == &coreFunctions) unbindTheCore();
  glFunctions = libraryFunctions;
  glContext = libraryContext;
}

void stopCore() {
  // Released before the drawing it was initialised with is stopped.
  releaseCore(coreContext.core);
  stopEs3Drawing();
  unbindTheCore();
}
