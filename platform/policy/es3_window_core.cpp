#include "platform/policy/es3_window_core.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fixed_function/es3_drawing.h"

namespace {

MaybeWindowFailure startCore(FixedFunctionCore& core) {
  std::string failure;
  const CoreDrawing* drawing = startEs3Drawing(failure);
  if (drawing == nullptr) return windowFailure(WindowFailureKind::noOpenGl, failure);
  initialiseCore(core, *drawing);
  return {};
}

// The GL came back with none of the programs and buffers it had: the core
// is built again on it, with the program's lists and viewport, and the
// frames go on from where they stood.
void rebuildCoreOnNewGl(FixedFunctionCore& core) {
  forgetEs3Drawing();
  std::string failure;
  const CoreDrawing* drawing = startEs3Drawing(failure);
  if (drawing == nullptr) {
    std::fprintf(stderr, "plenara: the GL came back, but the demo cannot draw on it: %s\n", failure.c_str());
    std::exit(EXIT_FAILURE);
  }
  rebuildCore(core, *drawing);
}

void stopCore(FixedFunctionCore& core) {
  releaseCore(core);
  stopEs3Drawing();
  core.drawing = nullptr;
}

}  // namespace

WindowCore es3WindowCore(FixedFunctionCore& core) {
  return {.core = &core, .start = &startCore, .rebuild = &rebuildCoreOnNewGl, .stop = &stopCore};
}
