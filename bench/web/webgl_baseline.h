// The limit of WebGL 2 for the program's frames: the frames the program
// drew, replayed with the same transforms, colours and triangles, but with
// every frame's face uploaded once to static buffers before the first
// frame is drawn, each copy of the face one indexed draw of its triangles,
// lit per vertex by a program of its own with the program's two lights. This file's code talks to WebGL 2
// directly.
#pragma once

#include <vector>

#include "bench/frame_capture.h"

struct WebglBaseline;

// The program's fixed lighting, handed over by a caller that speaks the
// program's GL (this file speaks WebGL's).
struct BaselineLighting {
  const GLfloat* keyLightPosition;  // eye space, at infinity
  const GLfloat* fillLightPosition;
  const GLfloat* sceneAmbient;
  const GLfloat* specular;  // the material's; only the key light has a specular colour
  GLfloat shininess;
};

// Uploads the face that each frame compiled; null when the baseline's
// program does not build.
WebglBaseline* prepareWebglBaseline(const std::vector<CapturedFrame>& frames, const BaselineLighting& lighting);
int baselineFrameCount(const WebglBaseline* baseline);
// Draws frame `frame` of those captured.
void drawBaselineFrame(WebglBaseline* baseline, int frame);
// Waits until the browser has done all the GL work sent so far.
void finishWebglWork();
void releaseWebglBaseline(WebglBaseline* baseline);
