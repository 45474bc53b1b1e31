// Windows' window system gives desktop OpenGL through opengl32 (WGL), and
// Windows has no OpenGL ES 3 of its own: the core draws nothing there.
#include "platform/fixed_function/es3_drawing.h"

const CoreDrawing* startEs3Drawing(std::string& failure) {
  failure = "Windows offers no OpenGL ES 3";
  return nullptr;
}

void stopEs3Drawing() {}
void forgetEs3Drawing() {}
void resumeEs3Drawing() {}
