/*
 * Records what a draw function asks of GL by pointing glFunctions at a table of recorders while it
 * runs. Between glNewList and glEndList, glBegin and glVertex3f fill the face of the newest
 * CapturedFrame; the calls recorded as operations go to that frame in their order. The recorders
 * share this file's variables, so they work only inside captureFrames, one capture at a time.
 */
#include "bench/frame_capture.h"

#include "gl/binding.h"
#include "platform/tinygl/do_nothing.h"

namespace {

std::vector<CapturedFrame>* frames;
bool compiling;
GLfloat normal[3];

CapturedFrame& frame() { return frames->back(); }

void note(CapturedKind kind, GLenum first = 0, GLenum second = 0,
          std::initializer_list<GLfloat> values = {}) {
  CapturedOperation operation = {kind, first, second, {}};
  // A caller may pass four values at most, as rotate does; the places left over stay 0.
  int i = 0;
  for (GLfloat value : values) operation.values[i++] = value;
  frame().operations.push_back(operation);
}

void clear(GlContext, GLbitfield mask) { note(CapturedKind::clear, mask); }
void push(GlContext) { note(CapturedKind::push); }
void pop(GlContext) { note(CapturedKind::pop); }
void translate(GlContext, GLfloat x, GLfloat y, GLfloat z) {
  note(CapturedKind::translate, 0, 0, {x, y, z});
}
void scale(GlContext, GLfloat x, GLfloat y, GLfloat z) { note(CapturedKind::scale, 0, 0, {x, y, z}); }
void rotate(GlContext, GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  note(CapturedKind::rotate, 0, 0, {angle, x, y, z});
}
// The floats are copied at once, since the caller may reuse its array after the call. params must
// hold four of them, whatever pname is.
void material(GlContext, GLenum face, GLenum pname, const GLfloat* params) {
  note(CapturedKind::material, face, pname, {params[0], params[1], params[2], params[3]});
}
void newList(GlContext, GLuint, GLenum) {
  compiling = true;
  note(CapturedKind::compile);
}
void endList(GlContext) { compiling = false; }
void callList(GlContext, GLuint) { note(CapturedKind::draw); }
void deleteLists(GlContext, GLuint, GLsizei) { note(CapturedKind::remove); }
void flush(GlContext) { note(CapturedKind::flush); }
void swap(GlContext) { note(CapturedKind::swap); }
// Any number but 0 will do: 0 is GL's sign of failure, and the recorders ignore the list's name.
GLuint genLists(GlContext, GLsizei) { return 1; }

void begin(GlContext, GLenum mode) {
  if (compiling) frame().face.push_back({mode, {}});
}
// As in GL, a normal holds until the next one, so it is kept here and vertex copies it out with
// each position.
void setNormal(GlContext, GLfloat x, GLfloat y, GLfloat z) {
  normal[0] = x;
  normal[1] = y;
  normal[2] = z;
}
void vertex(GlContext, GLfloat x, GLfloat y, GLfloat z) {
  // A vertex outside a list, or before the frame's first glBegin in one, has no strip to go to.
  if (!compiling || frame().face.empty()) return;
  frame().face.back().interleaved.insert(frame().face.back().interleaved.end(),
                                         {normal[0], normal[1], normal[2], x, y, z});
}

TinyglFunctions capturingTable() {
  TinyglFunctions table = {nullptr, nullptr, TINYGL_DO_NOTHING_OPERATIONS};
  table.glClear = clear;
  table.glPushMatrix = push;
  table.glPopMatrix = pop;
  table.glTranslatef = translate;
  table.glScalef = scale;
  table.glRotatef = rotate;
  table.glMaterialfv = material;
  table.glGenLists = genLists;
  table.glNewList = newList;
  table.glEndList = endList;
  table.glCallList = callList;
  table.glDeleteLists = deleteLists;
  table.glFlush = flush;
  table.glutSwapBuffers = swap;
  table.glBegin = begin;
  table.glNormal3f = setNormal;
  table.glVertex3f = vertex;
  return table;
}

}  // namespace

std::vector<CapturedFrame> captureFrames(int count, void (*drawFrame)()) {
  const TinyglFunctions table = capturingTable();
  const TinyglFunctions* realFunctions = glFunctions;
  std::vector<CapturedFrame> captured;
  frames = &captured;
  glFunctions = &table;
  for (int i = 0; i < count; ++i) {
    // The recorders write to the last frame, so it must exist before drawFrame runs.
    captured.emplace_back();
    drawFrame();
  }
  glFunctions = realFunctions;
  frames = nullptr;
  return captured;
}
