#include "solids/pentagon_face.h"

#include <cmath>

#include "gl/gl.h"
#include "solids/bulge_vertex.h"
#include "solids/face_state.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double firstCornerAngle = 0.3141592653589793;  // 18°

// Point m of ring k in sector j; the ring's last point lies on the spoke to
// corner j + 1 and is taken from that corner alone.
void emitSectorPoint(const PentagonCorners& c, int j, int k, int m,
                     float faceDistance, float bulgeCoefficient) {
  float x;
  float y;
  if (m == k) {
    x = static_cast<float>(k) * c.x[j + 1];
    y = static_cast<float>(k) * c.y[j + 1];
  } else {
    const float towardsCorner = static_cast<float>(k - m);
    const float towardsNext = static_cast<float>(m);
    x = towardsCorner * c.x[j] + towardsNext * c.x[j + 1];
    y = towardsCorner * c.y[j] + towardsNext * c.y[j + 1];
  }
  bulgeVertex(x, y, faceDistance, bulgeCoefficient);
}

}  // namespace

PentagonCorners pentagonCorners() {
  PentagonCorners corners;
  const double n = meshDivisions;
  for (int i = 0; i <= 5; ++i) {
    const double angle = (static_cast<double>(2 * i) * pi) / 5.0 + firstCornerAngle;
    const double cosine = std::cos(angle);
    corners.x[i] = static_cast<float>(((-cosine) / n) * pentagonCornerRadius);
    const double sine = std::sin(angle);
    corners.y[i] = static_cast<float>((sine / n) * pentagonCornerRadius);
  }
  return corners;
}

void emitPentagonFace(const PentagonCorners& corners, float faceDistance,
                      float bulgeCoefficient) {
  const int n = meshDivisions;
  for (int k = 1; k <= n; ++k) {
    for (int j = 0; j < 5; ++j) {
      glBegin(GL_TRIANGLE_STRIP);
      for (int m = 0; m < k; ++m) {
        emitSectorPoint(corners, j, k, m, faceDistance, bulgeCoefficient);
        emitSectorPoint(corners, j, k - 1, m, faceDistance, bulgeCoefficient);
      }
      emitSectorPoint(corners, j, k, k, faceDistance, bulgeCoefficient);
      glEnd();
    }
  }
}
