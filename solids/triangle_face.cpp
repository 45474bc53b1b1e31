#include "solids/triangle_face.h"

#include "gl/gl.h"
#include "solids/bulge_vertex.h"
#include "solids/face_state.h"

namespace {

constexpr double squareRootOfThree = 1.7320508075688772;

// Lattice point (a, b) is a steps from the apex towards the right corner and
// b steps towards the left corner.
struct TriangleLattice {
  float apexHeight;
  float stepY;
  float stepRightX;
  float stepLeftX;
  float faceDistance;
  float bulgeCoefficient;

  void emit(int a, int b) const {
    const float fa = static_cast<float>(a);
    const float fb = static_cast<float>(b);
    const float x = fa * stepRightX + fb * stepLeftX;
    const float y = (apexHeight + fa * stepY) + fb * stepY;
    bulgeVertex(x, y, faceDistance, bulgeCoefficient);
  }
};

}  // namespace

void emitTriangleFace(double edgeLength, float apexHeight, float faceDistance,
                      float cornerRadiusSquared) {
  const int n = meshDivisions;
  if (n <= 0) return;

  const TriangleLattice lattice = {
      apexHeight,
      static_cast<float>((-squareRootOfThree / static_cast<double>(2 * n)) * edgeLength),
      static_cast<float>((0.5 / n) * edgeLength),
      static_cast<float>((-0.5 / n) * edgeLength),
      faceDistance,
      bulgeFactor / cornerRadiusSquared,
  };

  // Row i lies between lattice lines i - 1 and i.
  for (int i = 1; i <= n; ++i) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j < i; ++j) {
      lattice.emit(i - j, j);
      lattice.emit(i - 1 - j, j);
    }
    lattice.emit(0, i);
    glEnd();
  }
}
