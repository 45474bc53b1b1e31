#include "bench/baseline_replay.h"

#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstring>

namespace {

enum Kind {
  clearOp, pushOp, popOp, translateOp, scaleOp, rotateOp, materialOp, compileOp, drawOp, deleteOp,
  flushOp, swapOp
};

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
  else if (named(call, "glNewList")) op.kind = compileOp;
  else if (named(call, "glCallList")) op.kind = drawOp;
  else if (named(call, "glDeleteLists")) op.kind = deleteOp;
  else if (named(call, "glFlush")) op.kind = flushOp;
  else if (named(call, "glutSwapBuffers")) op.kind = swapOp;
  else if (named(call, "glMaterialfv")) {
    op.kind = materialOp;
    op.first = static_cast<GLenum>(call.arguments[0]);
    op.second = static_cast<GLenum>(call.arguments[1]);
    std::memcpy(op.values, call.values, sizeof op.values);
  } else {
    op.kind = static_cast<Kind>(-1);  // the rest of the list bookkeeping
  }
  return op;
}

}  // namespace

// All strips of a face are of one kind, so a face is one draw call. Every
// frame's face has the same strips; frame f's vertices follow frame f - 1's
// in the buffer.
struct BaselineFrames {
  GLuint buffer = 0;
  std::vector<Strip> strips;  // of the first frame's face
  GLint verticesPerFace = 0;
  int frameCount = 0;
  std::vector<GLint> firsts;  // of the strips of every frame's face
  std::vector<GLsizei> counts;
  std::vector<GLfloat> interleaved;  // normal, then vertex, of every frame's face
  std::vector<Operation> operations;
  GLuint firstList = 0;  // one display list per frame's face, or 0
};

namespace {

// Appends the face compiled in one frame: its strips, when they are the
// first frame's, and its vertices.
void appendFace(BaselineFrames* baseline, const std::vector<RecordedCall>& frame) {
  const bool firstFrame = baseline->frameCount == 0;
  GLfloat normal[3] = {};
  for (const RecordedCall& call : frame) {
    if (!call.compiled) continue;
    if (named(call, "glBegin") && firstFrame) {
      baseline->strips.push_back({static_cast<GLenum>(call.arguments[0]),
                                  static_cast<GLint>(baseline->interleaved.size() / 6), 0});
    } else if (named(call, "glNormal3f")) {
      for (int i = 0; i < 3; ++i) normal[i] = call.floatArgument(i);
    } else if (named(call, "glVertex3f")) {
      baseline->interleaved.insert(baseline->interleaved.end(), normal, normal + 3);
      for (int i = 0; i < 3; ++i) baseline->interleaved.push_back(call.floatArgument(i));
      if (firstFrame) ++baseline->strips.back().count;
    }
  }
  if (firstFrame) baseline->verticesPerFace = static_cast<GLint>(baseline->interleaved.size() / 6);
  for (const Strip& strip : baseline->strips) {
    baseline->firsts.push_back(baseline->frameCount * baseline->verticesPerFace + strip.first);
    baseline->counts.push_back(strip.count);
  }
  ++baseline->frameCount;
}

void appendOperations(BaselineFrames* baseline, const std::vector<RecordedCall>& frame) {
  for (const RecordedCall& call : frame) {
    if (call.compiled) continue;
    const Operation op = operationFor(call);
    if (op.kind >= clearOp) baseline->operations.push_back(op);
  }
}

void uploadFaces(BaselineFrames* baseline) {
  genBuffers(1, &baseline->buffer);
  bindBuffer(GL_ARRAY_BUFFER, baseline->buffer);
  bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(baseline->interleaved.size() * sizeof(GLfloat)),
             baseline->interleaved.data(), GL_STATIC_DRAW);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glNormalPointer(GL_FLOAT, 6 * sizeof(GLfloat), nullptr);
  glVertexPointer(3, GL_FLOAT, 6 * sizeof(GLfloat), reinterpret_cast<void*>(3 * sizeof(GLfloat)));
}

// The frame's face in immediate mode, as the program sends it.
void emitFace(const BaselineFrames* baseline, int frame) {
  const GLfloat* vertex = &baseline->interleaved[static_cast<size_t>(frame) * baseline->verticesPerFace * 6];
  for (const Strip& strip : baseline->strips) {
    glBegin(strip.mode);
    for (GLsizei i = 0; i < strip.count; ++i, vertex += 6) {
      glNormal3f(vertex[0], vertex[1], vertex[2]);
      glVertex3f(vertex[3], vertex[4], vertex[5]);
    }
    glEnd();
  }
}

}  // namespace

BaselineFrames* prepareBaseline(const std::vector<std::vector<RecordedCall>>& frames) {
  genBuffers = lookUp<PFNGLGENBUFFERSPROC>("glGenBuffers");
  bindBuffer = lookUp<PFNGLBINDBUFFERPROC>("glBindBuffer");
  bufferData = lookUp<PFNGLBUFFERDATAPROC>("glBufferData");
  deleteBuffers = lookUp<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
  multiDrawArrays = lookUp<PFNGLMULTIDRAWARRAYSPROC>("glMultiDrawArrays");

  auto* baseline = new BaselineFrames;
  for (const std::vector<RecordedCall>& frame : frames) {
    appendFace(baseline, frame);
    appendOperations(baseline, frame);
  }
  uploadFaces(baseline);
  return baseline;
}

void compileBaselineLists(BaselineFrames* baseline) {
  baseline->firstList = glGenLists(baseline->frameCount);
  for (int frame = 0; frame < baseline->frameCount; ++frame) {
    glNewList(baseline->firstList + frame, GL_COMPILE);
    emitFace(baseline, frame);
    glEndList();
  }
}

void drawBaselineFrames(BaselineFrames* baseline, void (*swapBuffers)(), FaceSource source) {
  const size_t stripsPerFace = baseline->strips.size();
  int frame = 0;
  GLuint frameList = 0;
  for (const Operation& op : baseline->operations) {
    switch (op.kind) {
      case clearOp: glClear(op.first); break;
      case pushOp: glPushMatrix(); break;
      case popOp: glPopMatrix(); break;
      case translateOp: glTranslatef(op.values[0], op.values[1], op.values[2]); break;
      case scaleOp: glScalef(op.values[0], op.values[1], op.values[2]); break;
      case rotateOp: glRotatef(op.values[0], op.values[1], op.values[2], op.values[3]); break;
      case materialOp: glMaterialfv(op.first, op.second, op.values); break;
      case compileOp:
        if (source != listCompiledEachFrame) break;
        frameList = glGenLists(1);
        glNewList(frameList, GL_COMPILE);
        emitFace(baseline, frame);
        glEndList();
        break;
      case drawOp:
        if (source == listCompiledEachFrame) glCallList(frameList);
        else if (source == listCompiledOnce) glCallList(baseline->firstList + frame);
        else
          multiDrawArrays(baseline->strips.front().mode, &baseline->firsts[frame * stripsPerFace],
                          &baseline->counts[frame * stripsPerFace], static_cast<GLsizei>(stripsPerFace));
        break;
      case deleteOp:
        if (source == listCompiledEachFrame) glDeleteLists(frameList, 1);
        break;
      case flushOp: glFlush(); break;
      case swapOp: swapBuffers(), ++frame; break;
    }
  }
}

void releaseBaseline(BaselineFrames* baseline) {
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  bindBuffer(GL_ARRAY_BUFFER, 0);
  deleteBuffers(1, &baseline->buffer);
  if (baseline->firstList != 0) glDeleteLists(baseline->firstList, baseline->frameCount);
  delete baseline;
}

void finishGl() { glFinish(); }

std::string glRendererName() {
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  return std::string(renderer ? reinterpret_cast<const char*>(renderer) : "?") + ", OpenGL " +
         (version ? reinterpret_cast<const char*>(version) : "?");
}
