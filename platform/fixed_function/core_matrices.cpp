// The matrix stacks: modelview and projection, 32 deep each, on the CPU.
#include "platform/fixed_function/core_internal.h"
#include "platform/fixed_function/fixed_function_core.h"

namespace {

// Returns the stack itself, so callers can push and pop on it. glMatrixMode admits only two modes,
// so whatever is not projection is modelview.
std::vector<Matrix4>& currentStack(FixedFunctionCore& core) {
  return core.matrixMode == GL_PROJECTION ? core.projection : core.modelview;
}

// Takes at most six numbers, the size of ListCommand::numbers, and glFrustum uses all six. Their
// order must be the one in which run() reads them back: a rotation has its angle at 0 and its axis
// at 1 to 3.
ListCommand command(ListCommand::Kind kind, std::initializer_list<double> numbers = {}) {
  ListCommand kept = {kind};
  int i = 0;
  for (double number : numbers) kept.numbers[i++] = number;
  return kept;
}

// The current matrix followed by `m`, unless the call is refused or kept.
void multiplyBy(FixedFunctionCore& core, const Matrix4& m) {
  Matrix4& current = currentMatrix(core);
  // The new matrix goes on the right, so the latest call acts on a vertex first. After a
  // translation by 1 along x and then a scaling by 2, x = 3 becomes 6 and then 7.
  current = current * m;
}

}  // namespace

namespace core {

void glMatrixMode(FixedFunctionCore& core, GLenum mode) {
  if (refusedInsidePrimitive(core) || keptInList(core, {ListCommand::matrixMode, mode})) return;
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION) return refuse(core, GL_INVALID_ENUM);
  core.matrixMode = mode;
}

void glLoadIdentity(FixedFunctionCore& core) {
  if (refusedInsidePrimitive(core) || keptInList(core, command(ListCommand::loadIdentity))) return;
  // Replaces the top matrix only; those saved below it stay for glPopMatrix.
  currentMatrix(core) = identityMatrix();
}

void glPushMatrix(FixedFunctionCore& core) {
  if (refusedInsidePrimitive(core) || keptInList(core, command(ListCommand::pushMatrix))) return;
  std::vector<Matrix4>& stack = currentStack(core);
  // A stack of 32 matrices is full, so one that starts with a single matrix takes 31 pushes.
  if (stack.size() >= maximumStackDepth) return refuse(core, GL_STACK_OVERFLOW);
  stack.push_back(stack.back());
}

void glPopMatrix(FixedFunctionCore& core) {
  if (refusedInsidePrimitive(core) || keptInList(core, command(ListCommand::popMatrix))) return;
  std::vector<Matrix4>& stack = currentStack(core);
  // The last matrix is never popped, because glPushMatrix and glLightfv read back() without
  // testing for an empty stack.
  if (stack.size() <= 1) return refuse(core, GL_STACK_UNDERFLOW);
  stack.pop_back();
}

void glTranslatef(FixedFunctionCore& core, GLfloat x, GLfloat y, GLfloat z) {
  if (refusedInsidePrimitive(core) || keptInList(core, command(ListCommand::translate, {x, y, z}))) return;
  multiplyBy(core, translationMatrix(x, y, z));
}

void glScalef(FixedFunctionCore& core, GLfloat x, GLfloat y, GLfloat z) {
  if (refusedInsidePrimitive(core) || keptInList(core, command(ListCommand::scale, {x, y, z}))) return;
  multiplyBy(core, scalingMatrix(x, y, z));
}

void glRotatef(FixedFunctionCore& core, GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  if (refusedInsidePrimitive(core) || keptInList(core, command(ListCommand::rotate, {angle, x, y, z}))) return;
  multiplyBy(core, rotationMatrix(angle, x, y, z));
}

void glFrustum(FixedFunctionCore& core, GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,
               GLdouble zNear, GLdouble zFar) {
  if (refusedInsidePrimitive(core) ||
      keptInList(core, command(ListCommand::frustum, {left, right, bottom, top, zNear, zFar})))
    return;
  // Equal planes would make the frustum's divisors zero. Only equality is refused, so left may be
  // greater than right.
  if (zNear <= 0 || zFar <= 0 || left == right || bottom == top || zNear == zFar)
    return refuse(core, GL_INVALID_VALUE);
  // Multiplies whichever matrix is current, so repeated calls build up unless glLoadIdentity comes
  // between them.
  multiplyBy(core, frustumMatrix(left, right, bottom, top, zNear, zFar));
}

}  // namespace core
