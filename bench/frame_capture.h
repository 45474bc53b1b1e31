// The program's frames as calls, for replaying them straight to GL: the
// operations outside the display list in their order, and the face each
// frame compiles into its list.
#pragma once

#include <vector>

#include "platform/tinygl/tinygl.h"

enum class CapturedKind {
  clear, push, pop, translate, scale, rotate, material, compile, draw, remove, flush, swap
};

struct CapturedOperation {
  CapturedKind kind;
  GLenum first = 0;  // glClear's mask; glMaterialfv's face
  GLenum second = 0;  // glMaterialfv's parameter
  GLfloat values[4] = {};  // the floats passed, or read through the pointer
};

struct CapturedStrip {
  GLenum mode;
  std::vector<GLfloat> interleaved;  // normal, then vertex, of each vertex
};

struct CapturedFrame {
  std::vector<CapturedOperation> operations;
  std::vector<CapturedStrip> face;
};

// Calls `drawFrame` `count` times with the binding routed to a table that
// captures the calls instead of drawing, then routes it back.
std::vector<CapturedFrame> captureFrames(int count, void (*drawFrame)());
