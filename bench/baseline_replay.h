// The baseline for whole frames: the frames the program drew, replayed with
// the same GL state, transforms and triangles, but with the face's geometry
// uploaded once to a vertex buffer instead of compiled anew every frame:
// every frame's own face, all in one buffer before the first frame is drawn.
// This file's code talks to the system's OpenGL directly.
#pragma once

#include <string>
#include <vector>

#include "bench/frame_capture.h"

struct BaselineFrames;

// Takes consecutive frames of the program and uploads the face that each of
// them compiled.
BaselineFrames* prepareBaseline(const std::vector<CapturedFrame>& frames);
// Compiles each frame's face into a display list of its own, once, in
// immediate mode as the program does.
void compileBaselineLists(BaselineFrames* baseline);
enum FaceSource {
  vertexBuffer,           // the baseline
  listCompiledOnce,       // the frame's list from compileBaselineLists
  listCompiledEachFrame,  // the program's own calls, straight to GL
};
// Draws the frames, each face from `source`.
void drawBaselineFrames(BaselineFrames* baseline, void (*swapBuffers)(), FaceSource source);
void releaseBaseline(BaselineFrames* baseline);

void finishGl();
std::string glRendererName();
