/*
 * Resets ES 3 bindings, the vertex array before the element buffer it records.
 */
#include <GLES3/gl3.h>

#include "bench/core_frames.h"

void unbindTheCore() {
  glUseProgram(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glEnable(GL_DEPTH_TEST);
}
