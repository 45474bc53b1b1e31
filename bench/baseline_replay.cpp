#include "bench/baseline_replay.h"

#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstring>

namespace {

enum Kind { clearOp, pushOp, popOp, translateOp, scaleOp, rotateOp, materialOp, drawOp, flushOp, swapOp };

struct Operation {
  Kind kind;
  GLenum first;
  GLenum second;
  GLfloat values[4];
};

struct Strip {
  GLenum mode;
  GLint first;
  GLsizei count;
};

PFNGLGENBUFFERSPROC genBuffers;
PFNGLBINDBUFFERPROC bindBuffer;
PFNGLBUFFERDATAPROC bufferData;
PFNGLDELETEBUFFERSPROC deleteBuffers;
PFNGLMULTIDRAWARRAYSPROC multiDrawArrays;

template <typename Procedure>
Procedure lookUp(const char* name) {
  return reinterpret_cast<Procedure>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

bool named(const RecordedCall& call, const char* name) { return std::strcmp(call.name, name) == 0; }

Operation operationFor(const RecordedCall& call) {
  Operation op = {};
  for (int i = 0; i < 4 && i < call.argumentCount; ++i) op.values[i] = call.floatArgument(i);
  if (named(call, "glClear")) op.kind = clearOp, op.first = static_cast<GLenum>(call.arguments[0]);
  else if (named(call, "glPushMatrix")) op.kind = pushOp;
  else if (named(call, "glPopMatrix")) op.kind = popOp;
  else if (named(call, "glTranslatef")) op.kind = translateOp;
  else if (named(call, "glScalef")) op.kind = scaleOp;
  else if (named(call, "glRotatef")) op.kind = rotateOp;
  else if (named(call, "glCallList")) op.kind = drawOp;
  else if (named(call, "glFlush")) op.kind = flushOp;
  else if (named(call, "glutSwapBuffers")) op.kind = swapOp;
  else if (named(call, "glMaterialfv")) {
    op.kind = materialOp;
    op.first = static_cast<GLenum>(call.arguments[0]);
    op.second = static_cast<GLenum>(call.arguments[1]);
    std::memcpy(op.values, call.values, sizeof op.values);
  } else {
    op.kind = static_cast<Kind>(-1);  // list bookkeeping, which the buffer replaces
  }
  return op;
}

}  // namespace

// All strips of a face are of one kind, so a face is one draw call.
struct BaselineFrames {
  GLuint buffer = 0;
  std::vector<Strip> strips;
  GLenum mode = 0;
  std::vector<GLint> firsts;
  std::vector<GLsizei> counts;
  std::vector<Operation> operations;
};

BaselineFrames* prepareBaseline(const std::vector<std::vector<RecordedCall>>& frames) {
  genBuffers = lookUp<PFNGLGENBUFFERSPROC>("glGenBuffers");
  bindBuffer = lookUp<PFNGLBINDBUFFERPROC>("glBindBuffer");
  bufferData = lookUp<PFNGLBUFFERDATAPROC>("glBufferData");
  deleteBuffers = lookUp<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
  multiDrawArrays = lookUp<PFNGLMULTIDRAWARRAYSPROC>("glMultiDrawArrays");

  auto* baseline = new BaselineFrames;
  std::vector<GLfloat> interleaved;  // normal, then vertex
  GLfloat normal[3] = {};
  for (const RecordedCall& call : frames.front()) {
    if (!call.compiled) continue;
    if (named(call, "glBegin")) {
      baseline->strips.push_back({static_cast<GLenum>(call.arguments[0]),
                                  static_cast<GLint>(interleaved.size() / 6), 0});
    } else if (named(call, "glNormal3f")) {
      for (int i = 0; i < 3; ++i) normal[i] = call.floatArgument(i);
    } else if (named(call, "glVertex3f")) {
      interleaved.insert(interleaved.end(), normal, normal + 3);
      for (int i = 0; i < 3; ++i) interleaved.push_back(call.floatArgument(i));
      ++baseline->strips.back().count;
    }
  }
  for (const std::vector<RecordedCall>& frame : frames)
    for (const RecordedCall& call : frame) {
      if (call.compiled) continue;
      const Operation op = operationFor(call);
      if (op.kind >= clearOp) baseline->operations.push_back(op);
    }

  for (const Strip& strip : baseline->strips) {
    baseline->mode = strip.mode;
    baseline->firsts.push_back(strip.first);
    baseline->counts.push_back(strip.count);
  }
  genBuffers(1, &baseline->buffer);
  bindBuffer(GL_ARRAY_BUFFER, baseline->buffer);
  bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(GLfloat)),
             interleaved.data(), GL_STATIC_DRAW);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glNormalPointer(GL_FLOAT, 6 * sizeof(GLfloat), nullptr);
  glVertexPointer(3, GL_FLOAT, 6 * sizeof(GLfloat), reinterpret_cast<void*>(3 * sizeof(GLfloat)));
  return baseline;
}

void drawBaselineFrames(BaselineFrames* baseline, void (*swapBuffers)(), unsigned int list) {
  for (const Operation& op : baseline->operations) {
    switch (op.kind) {
      case clearOp: glClear(op.first); break;
      case pushOp: glPushMatrix(); break;
      case popOp: glPopMatrix(); break;
      case translateOp: glTranslatef(op.values[0], op.values[1], op.values[2]); break;
      case scaleOp: glScalef(op.values[0], op.values[1], op.values[2]); break;
      case rotateOp: glRotatef(op.values[0], op.values[1], op.values[2], op.values[3]); break;
      case materialOp: glMaterialfv(op.first, op.second, op.values); break;
      case drawOp:
        if (list != 0) {
          glCallList(list);
          break;
        }
        multiDrawArrays(baseline->mode, baseline->firsts.data(), baseline->counts.data(),
                        static_cast<GLsizei>(baseline->firsts.size()));
        break;
      case flushOp: glFlush(); break;
      case swapOp: swapBuffers(); break;
    }
  }
}

void releaseBaseline(BaselineFrames* baseline) {
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  bindBuffer(GL_ARRAY_BUFFER, 0);
  deleteBuffers(1, &baseline->buffer);
  delete baseline;
}

void finishGl() { glFinish(); }

std::string glRendererName() {
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  return std::string(renderer ? reinterpret_cast<const char*>(renderer) : "?") + ", OpenGL " +
         (version ? reinterpret_cast<const char*>(version) : "?");
}
