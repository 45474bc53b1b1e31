#include "solids/pentagon_face.h"

#include <cmath>

#include "gl/gl.h"
#include "solids/bulge_vertex.h"
#include "solids/face_state.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double firstCornerAngle = 0.3141592653589793;  // 18°
constexpr double cornerRadius = 0.8506508083520399;      // 1 / (2 sin 36°)

// The corner radius squared in double, and the constant one unit in the last
// place above it whose square root is exactly the corner radius.
constexpr double cornerRadiusSquared = 0.7236067977499788;
constexpr double cornerRadiusSquaredAbove = 0.7236067977499789;
constexpr double goldenRatioSquared = 2.618033988749895;

// What a ring's points are morphed with.
struct FaceMorph {
  float faceDistance;
  float bulgeCoefficient;
};

// Point m of ring k in sector j; the ring's last point lies on the spoke to
// corner j + 1 and is taken from that corner alone.
void emitSectorPoint(const PentagonCorners& c, const FaceMorph& morph, int sector, int ring,
                     int m) {
  float x;
  float y;
  if (m == ring) {
    x = static_cast<float>(ring) * c.x[sector + 1];
    y = static_cast<float>(ring) * c.y[sector + 1];
  } else {
    const float towardsCorner = static_cast<float>(ring - m);
    const float towardsNext = static_cast<float>(m);
    x = towardsCorner * c.x[sector] + towardsNext * c.x[sector + 1];
    y = towardsCorner * c.y[sector] + towardsNext * c.y[sector + 1];
  }
  bulgeVertex(x, y, morph.faceDistance, morph.bulgeCoefficient);
}

}  // namespace

PentagonCorners pentagonCorners() {
  PentagonCorners corners;
  const double n = meshDivisions;
  for (int i = 0; i <= 5; ++i) {
    const double angle = (static_cast<double>(2 * i) * pi) / 5.0 + firstCornerAngle;
    const double cosine = std::cos(angle);
    corners.x[i] = static_cast<float>(((-cosine) / n) * cornerRadius);
    const double sine = std::sin(angle);
    corners.y[i] = static_cast<float>((sine / n) * cornerRadius);
  }
  return corners;
}

void emitPentagonFace() {
  const FaceMorph morph = {
      static_cast<float>((std::sqrt(cornerRadiusSquaredAbove) * goldenRatioSquared) * 0.5),
      static_cast<float>(static_cast<double>(bulgeFactor) / cornerRadiusSquared)};
  const int n = meshDivisions;
  // Without rings there is nothing to build and no corner to work out.
  if (n <= 0) return;
  const PentagonCorners corners = pentagonCorners();
  for (int ring = 1; ring <= n; ++ring) {
    for (int sector = 0; sector < 5; ++sector) {
      glBegin(GL_TRIANGLE_STRIP);
      for (int m = 0; m < ring; ++m) {
        emitSectorPoint(corners, morph, sector, ring, m);
        emitSectorPoint(corners, morph, sector, ring - 1, m);
      }
      emitSectorPoint(corners, morph, sector, ring, ring);
      glEnd();
    }
  }
}
