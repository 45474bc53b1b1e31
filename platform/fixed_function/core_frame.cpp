// What a frame does beside its primitives: clearing, the viewport, hints
// and the flush.
#include "platform/fixed_function/core_internal.h"
#include "platform/fixed_function/fixed_function_core.h"

namespace {

bool isHintTarget(GLenum target) {
  return target == GL_PERSPECTIVE_CORRECTION_HINT || target == GL_POINT_SMOOTH_HINT ||
         target == GL_LINE_SMOOTH_HINT || target == GL_POLYGON_SMOOTH_HINT || target == GL_FOG_HINT;
}

}  // namespace

// The size check comes after the list step, so a negative width compiled into a list raises its
// error when glCallList runs the command through here again. The integers travel in the command's
// doubles, which hold them exactly.
void coreViewport(FixedFunctionCore& core, GLint x, GLint y, GLsizei width, GLsizei height) {
  if (refusedInsidePrimitive(core)) return;
  ListCommand viewport = {ListCommand::viewport};
  viewport.numbers[0] = x;
  viewport.numbers[1] = y;
  viewport.numbers[2] = width;
  viewport.numbers[3] = height;
  if (keptInList(core, viewport)) return;
  if (width < 0 || height < 0) return refuse(core, GL_INVALID_VALUE);
  // Stored only once the size has passed, so a refused call leaves the last good viewport in
  // place.
  core.viewport[0] = x;
  core.viewport[1] = y;
  core.viewport[2] = width;
  core.viewport[3] = height;
  core.viewportSet = true;
  core.drawing->viewport(x, y, width, height);
}

namespace core {

void glClear(FixedFunctionCore& core, GLbitfield mask) {
  // The primitive test must come first: keptInList appends to the list, so a refused call would
  // otherwise be compiled too.
  if (refusedInsidePrimitive(core) || keptInList(core, {ListCommand::clear, mask})) return;
  // One unknown bit refuses the whole clear, even when valid bits come with it. A mask of 0
  // passes.
  if ((mask & ~(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) != 0)
    return refuse(core, GL_INVALID_VALUE);
  core.drawing->clear(mask, core.clearColour, core.clearDepth);
}

void glClearColor(FixedFunctionCore& core, GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  ListCommand command = {ListCommand::clearColor};
  const float colour[4] = {red, green, blue, alpha};
  // The command keeps the values unclamped. Clamping happens when the list runs, so 1.5 is kept as
  // 1.5 and becomes 1.0 then.
  for (int i = 0; i < 4; ++i) command.numbers[i] = colour[i];
  if (refusedInsidePrimitive(core) || keptInList(core, command)) return;
  // GL clamps them to [0, 1].
  for (int i = 0; i < 4; ++i) core.clearColour[i] = colour[i] < 0.0f ? 0.0f : colour[i] > 1.0f ? 1.0f : colour[i];
}

void glClearDepth(FixedFunctionCore& core, GLclampd depth) {
  ListCommand command = {ListCommand::clearDepth};
  command.numbers[0] = depth;
  if (refusedInsidePrimitive(core) || keptInList(core, command)) return;
  // Clamped in double, so a depth replayed from a list loses no precision.
  core.clearDepth = depth < 0.0 ? 0.0 : depth > 1.0 ? 1.0 : depth;
}

// Hints ask for a trade of speed against quality; the core draws one way.
void glHint(FixedFunctionCore& core, GLenum target, GLenum mode) {
  if (refusedInsidePrimitive(core) || keptInList(core, {ListCommand::hint, target, mode})) return;
  // A valid hint changes no state, so the check for errors is all that is left to do.
  if (!isHintTarget(target) || (mode != GL_FASTEST && mode != GL_NICEST && mode != GL_DONT_CARE))
    refuse(core, GL_INVALID_ENUM);
}

void glFlush(FixedFunctionCore& core) {
  // There is no list step here: a flush during compilation reaches the drawing at once, and
  // glCallList never repeats it.
  if (refusedInsidePrimitive(core)) return;
  core.drawing->flush();
}

}  // namespace core
