// One captured operation carried out again, on the GL the including file
// speaks: the system's OpenGL in the desktop benchmark, the program's
// binding in the web one. Include it after that GL's header. The operations
// on the face's list are each replay's own way of drawing the face.
#pragma once

#include "bench/frame_capture.h"

struct FaceSteps {
  void (*compile)();  // the frame's face into a list
  void (*draw)();     // the face
  void (*remove)();   // the list
  void (*swap)();     // the frame is done
};

inline void replayOperation(const CapturedOperation& op, const FaceSteps& steps) {
  switch (op.kind) {
    case CapturedKind::clear: glClear(op.first); break;
    case CapturedKind::push: glPushMatrix(); break;
    case CapturedKind::pop: glPopMatrix(); break;
    case CapturedKind::translate: glTranslatef(op.values[0], op.values[1], op.values[2]); break;
    case CapturedKind::scale: glScalef(op.values[0], op.values[1], op.values[2]); break;
    case CapturedKind::rotate: glRotatef(op.values[0], op.values[1], op.values[2], op.values[3]); break;
    case CapturedKind::material: glMaterialfv(op.first, op.second, op.values); break;
    case CapturedKind::compile: steps.compile(); break;
    case CapturedKind::draw: steps.draw(); break;
    case CapturedKind::remove: steps.remove(); break;
    case CapturedKind::flush: glFlush(); break;
    case CapturedKind::swap: steps.swap(); break;
  }
}
