// The baseline for whole frames: the frames the program drew, replayed with
// the same GL state, transforms and triangles, but with the face's geometry
// uploaded once to a vertex buffer instead of compiled anew every frame.
// This file's code talks to the system's OpenGL directly.
#pragma once

#include <string>
#include <vector>

#include "tests/recording/recording_library.h"

struct BaselineFrames;

// Takes the recorded calls of consecutive frames; the first frame's
// compiled face is the geometry uploaded once.
BaselineFrames* prepareBaseline(const std::vector<std::vector<RecordedCall>>& frames);
// Draws the frames; each face from the vertex buffer, or, when `list` is not
// 0, by calling that display list, compiled once beforehand.
void drawBaselineFrames(BaselineFrames* baseline, void (*swapBuffers)(), unsigned int list = 0);
void releaseBaseline(BaselineFrames* baseline);

void finishGl();
std::string glRendererName();
