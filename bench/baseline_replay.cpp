/*
 * Packs the faces of captured frames into one vertex buffer, then replays the frames' recorded
 * operations with the face steps served from that buffer or from display lists. prepareBaseline
 * comes first, since it looks up the buffer functions used by the rest, and compileBaselineLists
 * must run before a replay from listCompiledOnce. Progress is kept in one file-wide object, so
 * only one replay can run at a time. A current GL context is needed throughout.
 */
#include "bench/baseline_replay.h"

#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstring>

// After the system's OpenGL, which it replays to.
#include "bench/replay_operation.h"

namespace {

struct Strip {
  GLenum mode;
  GLint first;
  GLsizei count;
};

// Null until prepareBaseline has looked them up.
PFNGLGENBUFFERSPROC genBuffers;
PFNGLBINDBUFFERPROC bindBuffer;
PFNGLBUFFERDATAPROC bufferData;
PFNGLDELETEBUFFERSPROC deleteBuffers;
PFNGLMULTIDRAWARRAYSPROC multiDrawArrays;

template <typename Procedure>
Procedure lookUp(const char* name) {
  return reinterpret_cast<Procedure>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

// All strips of a face are of one kind, so a face is one draw call. Every
// frame's face has the same strips; frame f's vertices follow frame f - 1's
// in the buffer.
struct BaselineFrames {
  GLuint buffer = 0;
  std::vector<Strip> strips;  // of the first frame's face
  // Fixed by the first frame and used as the stride from one frame's face to the next.
  GLint verticesPerFace = 0;
  int frameCount = 0;
  // Entry f * strips.size() + s belongs to strip s of frame f; counts is laid out the same way.
  std::vector<GLint> firsts;  // of the strips of every frame's face
  std::vector<GLsizei> counts;
  std::vector<GLfloat> interleaved;  // normal, then vertex, of every frame's face
  std::vector<CapturedOperation> operations;
  GLuint firstList = 0;  // one display list per frame's face, or 0
};

namespace {

constexpr int floatsPerVertex = 6;

// Appends the face compiled in one frame: its strips, when they are the
// first frame's, and its vertices.
void appendFace(BaselineFrames* baseline, const CapturedFrame& frame) {
  const bool firstFrame = baseline->frameCount == 0;
  for (const CapturedStrip& strip : frame.face) {
    const auto vertices = static_cast<GLsizei>(strip.interleaved.size() / floatsPerVertex);
    // The start is taken before the strip's own vertices are appended: strips of 4 and 6 vertices
    // start at 0 and 4.
    if (firstFrame)
      baseline->strips.push_back(
          {strip.mode, static_cast<GLint>(baseline->interleaved.size() / floatsPerVertex), vertices});
    baseline->interleaved.insert(baseline->interleaved.end(), strip.interleaved.begin(),
                                 strip.interleaved.end());
  }
  if (firstFrame)
    baseline->verticesPerFace = static_cast<GLint>(baseline->interleaved.size() / floatsPerVertex);
  for (const Strip& strip : baseline->strips) {
    // With 10 vertices per face, frame 2's strips of 4 and 6 vertices start at 20 and 24.
    baseline->firsts.push_back(baseline->frameCount * baseline->verticesPerFace + strip.first);
    baseline->counts.push_back(strip.count);
  }
  ++baseline->frameCount;
}

void uploadFaces(BaselineFrames* baseline) {
  genBuffers(1, &baseline->buffer);
  bindBuffer(GL_ARRAY_BUFFER, baseline->buffer);
  bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(baseline->interleaved.size() * sizeof(GLfloat)),
             baseline->interleaved.data(), GL_STATIC_DRAW);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  // With a buffer bound, the pointers are byte offsets into it: the stride is 24 bytes, normals
  // start at 0 and vertices at 12.
  glNormalPointer(GL_FLOAT, floatsPerVertex * sizeof(GLfloat), nullptr);
  glVertexPointer(3, GL_FLOAT, floatsPerVertex * sizeof(GLfloat),
                  reinterpret_cast<void*>(3 * sizeof(GLfloat)));
}

// The frame's face in immediate mode, as the program sends it.
void emitFace(const BaselineFrames* baseline, int frame) {
  // With 10 vertices per face, frame 2 starts at float 120. From there the pointer runs on through
  // all strips, which lie back to back.
  const GLfloat* vertex = &baseline->interleaved[static_cast<std::size_t>(frame) *
                                                 static_cast<std::size_t>(baseline->verticesPerFace) *
                                                 floatsPerVertex];
  for (const Strip& strip : baseline->strips) {
    glBegin(strip.mode);
    for (GLsizei i = 0; i < strip.count; ++i, vertex += floatsPerVertex) {
      glNormal3f(vertex[0], vertex[1], vertex[2]);
      glVertex3f(vertex[3], vertex[4], vertex[5]);
    }
    glEnd();
  }
}

}  // namespace

// The caller owns the result and gives it back to releaseBaseline.
BaselineFrames* prepareBaseline(const std::vector<CapturedFrame>& frames) {
  genBuffers = lookUp<PFNGLGENBUFFERSPROC>("glGenBuffers");
  bindBuffer = lookUp<PFNGLBINDBUFFERPROC>("glBindBuffer");
  bufferData = lookUp<PFNGLBUFFERDATAPROC>("glBufferData");
  deleteBuffers = lookUp<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
  multiDrawArrays = lookUp<PFNGLMULTIDRAWARRAYSPROC>("glMultiDrawArrays");

  auto* baseline = new BaselineFrames;
  for (const CapturedFrame& frame : frames) {
    appendFace(baseline, frame);
    baseline->operations.insert(baseline->operations.end(), frame.operations.begin(),
                                frame.operations.end());
  }
  // Uploaded once, after the last frame is appended, because the buffer is sized from the complete
  // array.
  uploadFaces(baseline);
  return baseline;
}

void compileBaselineLists(BaselineFrames* baseline) {
  // glGenLists reserves consecutive names, so frame f's list is firstList + f.
  baseline->firstList = glGenLists(baseline->frameCount);
  for (int frame = 0; frame < baseline->frameCount; ++frame) {
    glNewList(baseline->firstList + frame, GL_COMPILE);
    emitFace(baseline, frame);
    glEndList();
  }
}

namespace {

// Where a replay is, for its face steps.
struct Replay {
  BaselineFrames* baseline;
  void (*swapBuffers)();
  FaceSource source;
  int frame;
  // Names a list only between compileFace and removeFace, and only for listCompiledEachFrame.
  GLuint frameList;
};
Replay replay;

void compileFace() {
  // The other sources have their geometry ready before the replay, so this step costs them
  // nothing.
  if (replay.source != listCompiledEachFrame) return;
  replay.frameList = glGenLists(1);
  glNewList(replay.frameList, GL_COMPILE);
  emitFace(replay.baseline, replay.frame);
  glEndList();
}

void drawFace() {
  BaselineFrames* baseline = replay.baseline;
  // Also the step through firsts and counts: with 2 strips per face, frame 3 reads from entry 6.
  const size_t stripsPerFace = baseline->strips.size();
  if (replay.source == listCompiledEachFrame) glCallList(replay.frameList);
  else if (replay.source == listCompiledOnce) glCallList(baseline->firstList + static_cast<GLuint>(replay.frame));
  else
    multiDrawArrays(baseline->strips.front().mode, &baseline->firsts[replay.frame * stripsPerFace],
                    &baseline->counts[replay.frame * stripsPerFace], static_cast<GLsizei>(stripsPerFace));
}

void removeFace() {
  if (replay.source == listCompiledEachFrame) glDeleteLists(replay.frameList, 1);
}

// The swap is what moves the replay on to the next face, so the operations must hold one swap per
// captured frame.
void swapFrame() {
  replay.swapBuffers();
  ++replay.frame;
}

}  // namespace

void drawBaselineFrames(BaselineFrames* baseline, void (*swapBuffers)(), FaceSource source) {
  // Starting again at frame 0 lets the same baseline be drawn repeatedly.
  replay = {baseline, swapBuffers, source, 0, 0};
  const FaceSteps steps = {&compileFace, &drawFace, &removeFace, &swapFrame};
  for (const CapturedOperation& op : baseline->operations) replayOperation(op, steps);
}

void releaseBaseline(BaselineFrames* baseline) {
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  bindBuffer(GL_ARRAY_BUFFER, 0);
  deleteBuffers(1, &baseline->buffer);
  // 0 means compileBaselineLists never ran, so there are no lists to delete.
  if (baseline->firstList != 0) glDeleteLists(baseline->firstList, baseline->frameCount);
  delete baseline;
}

// Blocks until GL has completed all earlier commands, so that a timing can include them.
void finishGl() { glFinish(); }

std::string glRendererName() {
  // glGetString may return null, for instance without a current context; "?" then stands in.
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  return std::string(renderer ? reinterpret_cast<const char*>(renderer) : "?") + ", OpenGL " +
         (version ? reinterpret_cast<const char*>(version) : "?");
}
