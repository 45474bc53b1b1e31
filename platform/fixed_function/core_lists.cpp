// Display lists. A list keeps its commands in order and its vertices in
// one buffer, with the triangles of its primitives as indices; glEndList
// hands both to the GL beneath once, and glCallList draws runs of them
// under the matrices and the material of the moment. glGenLists and
// glDeleteLists, and glFlush, run at once even while a list is compiled,
// as in GL.
#include <algorithm>

#include "platform/fixed_function/core_internal.h"
#include "platform/fixed_function/fixed_function_core.h"

namespace {

// The normal and colour a list set, kept as commands where they stand.
void keepListNormalAndColour(FixedFunctionCore& core) {
  if (core.normalToKeep) {
    ListCommand normal = {ListCommand::normal};
    std::copy_n(core.listNormal, 3, normal.values);
    core.compiled.commands.push_back(normal);
    core.normalToKeep = false;
  }
  if (core.colourToKeep) {
    ListCommand colour = {ListCommand::color};
    std::copy_n(core.listColour, 4, colour.values);
    core.compiled.commands.push_back(colour);
    core.colourToKeep = false;
  }
}

void run(FixedFunctionCore& core, const DisplayList& list, const ListCommand& c) {
  const double* n = c.numbers;
  const auto f = [&](int i) { return static_cast<float>(n[i]); };
  switch (c.kind) {
    case ListCommand::enable: return core::glEnable(core, c.first);
    case ListCommand::shadeModel: return core::glShadeModel(core, c.first);
    case ListCommand::matrixMode: return core::glMatrixMode(core, c.first);
    case ListCommand::clear: return core::glClear(core, c.first);
    case ListCommand::hint: return core::glHint(core, c.first, c.second);
    case ListCommand::clearColor: return core::glClearColor(core, f(0), f(1), f(2), f(3));
    case ListCommand::clearDepth: return core::glClearDepth(core, n[0]);
    case ListCommand::rotate: return core::glRotatef(core, f(0), f(1), f(2), f(3));
    case ListCommand::translate: return core::glTranslatef(core, f(0), f(1), f(2));
    case ListCommand::scale: return core::glScalef(core, f(0), f(1), f(2));
    case ListCommand::loadIdentity: return core::glLoadIdentity(core);
    case ListCommand::pushMatrix: return core::glPushMatrix(core);
    case ListCommand::popMatrix: return core::glPopMatrix(core);
    case ListCommand::frustum: return core::glFrustum(core, n[0], n[1], n[2], n[3], n[4], n[5]);
    case ListCommand::callList: return core::glCallList(core, c.first);
    case ListCommand::material: return core::glMaterialfv(core, c.first, c.second, c.values);
    case ListCommand::light: return core::glLightfv(core, c.first, c.second, c.values);
    case ListCommand::lightModel: return core::glLightModelfv(core, c.first, c.values);
    case ListCommand::viewport:
      return coreViewport(core, static_cast<GLint>(n[0]), static_cast<GLint>(n[1]), static_cast<GLsizei>(n[2]),
                          static_cast<GLsizei>(n[3]));
    case ListCommand::normal: return core::glNormal3f(core, c.values[0], c.values[1], c.values[2]);
    case ListCommand::color: return core::glColor3f(core, c.values[0], c.values[1], c.values[2]);
    case ListCommand::draw:
      if (list.mesh != nullptr) core.drawing->draw(list.mesh, c.firstIndex, c.indexCount, drawState(core));
      return;
  }
}

}  // namespace

bool keptInList(FixedFunctionCore& core, const ListCommand& command) {
  if (core.compiling == 0) return false;
  keepListNormalAndColour(core);
  core.compiled.commands.push_back(command);
  return true;
}

void runList(FixedFunctionCore& core, const DisplayList& list) {
  for (const ListCommand& command : list.commands) run(core, list, command);
}

namespace core {

GLuint glGenLists(FixedFunctionCore& core, GLsizei range) {
  if (refusedInsidePrimitive(core)) return 0;
  if (range < 0) return refuse(core, GL_INVALID_VALUE), 0;
  if (range == 0) return 0;
  // The lowest run of `range` names in use by no list.
  GLuint first = 1;
  for (auto at = core.lists.lower_bound(first); at != core.lists.end() && at->first < first + static_cast<GLuint>(range);
       at = core.lists.lower_bound(first))
    first = at->first + 1;
  for (GLsizei i = 0; i < range; ++i) core.lists[first + static_cast<GLuint>(i)];
  return first;
}

void glNewList(FixedFunctionCore& core, GLuint list, GLenum mode) {
  if (refusedInsidePrimitive(core)) return;
  if (core.compiling != 0) return refuse(core, GL_INVALID_OPERATION);
  if (list == 0) return refuse(core, GL_INVALID_VALUE);
  // COMPILE_AND_EXECUTE is not carried.
  if (mode != GL_COMPILE) return refuse(core, GL_INVALID_ENUM);
  core.compiling = list;
  core.compiled = {};
  // Room for as many vertices as the last list had: a program that makes
  // its list anew each frame makes it much the same.
  core.compiled.vertices.reserve(core.lastListVertices);
  std::size_t slots = 64;
  while (slots < 2 * (core.lastListVertices + 1)) slots *= 2;
  core.vertexSlots.assign(slots, noVertex);
  core.listSetNormal = core.listSetColour = false;
  core.normalToKeep = core.colourToKeep = false;
}

void glEndList(FixedFunctionCore& core) {
  if (refusedInsidePrimitive(core)) return;
  if (core.compiling == 0) return refuse(core, GL_INVALID_OPERATION);
  keepListNormalAndColour(core);
  DisplayList& list = core.lists[core.compiling];
  if (list.mesh != nullptr) core.drawing->release(list.mesh);
  list = std::move(core.compiled);
  core.compiled = {};
  core.lastListVertices = list.vertices.size();
  list.mesh = list.indices.empty() ? nullptr
                                   : core.drawing->upload(list.vertices.data(), list.vertices.size(),
                                                          list.indices.data(), list.indices.size());
  core.compiling = 0;
}

void glCallList(FixedFunctionCore& core, GLuint list) {
  if (refusedInsidePrimitive(core) || keptInList(core, {ListCommand::callList, list})) return;
  const auto found = core.lists.find(list);
  if (found == core.lists.end() || core.nesting >= maximumListNesting) return;
  ++core.nesting;
  runList(core, found->second);
  --core.nesting;
}

void glDeleteLists(FixedFunctionCore& core, GLuint list, GLsizei range) {
  if (refusedInsidePrimitive(core)) return;
  if (range < 0) return refuse(core, GL_INVALID_VALUE);
  for (GLsizei i = 0; i < range; ++i) {
    const auto found = core.lists.find(list + static_cast<GLuint>(i));
    if (found == core.lists.end()) continue;
    if (found->second.mesh != nullptr) core.drawing->release(found->second.mesh);
    core.lists.erase(found);
  }
}

}  // namespace core
