#include "solids/square_face.h"

#include "gl/gl.h"
#include "solids/bulge_vertex.h"
#include "solids/face_state.h"

namespace {

// √2 squared in double: one unit in the last place above 2.
constexpr double cornerRadiusSquared = 2.0000000000000004;
constexpr float faceDistance = 1.0f;

float gridLine(int index, int n) {
  const float fraction = static_cast<float>(index) / static_cast<float>(n);
  return static_cast<float>(static_cast<double>(2.0f * fraction) + -1.0);
}

}  // namespace

void emitSquareFace() {
  const int n = meshDivisions;
  const float bulgeCoefficient =
      static_cast<float>(static_cast<double>(bulgeFactor) / cornerRadiusSquared);

  for (int i = 0; i < n; ++i) {
    const float y0 = gridLine(i, n);
    // Derived from y0, so it may differ in the last bit from the next row's y0.
    const float y1 = static_cast<float>(static_cast<double>(y0) + (1.0 / n) * 2.0);
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= n; ++j) {
      const float x = gridLine(j, n);
      bulgeVertex(x, y1, faceDistance, bulgeCoefficient);
      bulgeVertex(x, y0, faceDistance, bulgeCoefficient);
    }
    glEnd();
  }
}
