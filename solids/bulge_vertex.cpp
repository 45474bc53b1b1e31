#include "solids/bulge_vertex.h"

#include "gl/gl.h"

namespace {

constexpr double probeOffset = 0.001;

// The factor that scales a point at squared distance radiusSquared from the
// face centre: 1 at the centre, 1 - bulgeFactor at the corners.
float morphFactor(float radiusSquared, float bulgeCoefficient) {
  return 1.0f - radiusSquared * bulgeCoefficient;
}

}  // namespace

void bulgeVertex(float x, float y, float faceDistance, float bulgeCoefficient) {
  const float d = faceDistance;
  const float probeX = static_cast<float>(x + probeOffset);
  const float probeY = static_cast<float>(y + probeOffset);

  const float a = morphFactor(x * x + y * y, bulgeCoefficient);
  const float ax = morphFactor(probeX * probeX + y * y, bulgeCoefficient);
  const float ay = morphFactor(x * x + probeY * probeY, bulgeCoefficient);

  const float px = a * x;
  const float py = a * y;
  const float pz = a * d;

  // From the point to its two morphed probes.
  const float ux = ax * probeX - px;
  const float uy = ax * y - py;
  const float uz = ax * d - pz;
  const float vx = ay * x - px;
  const float vy = ay * probeY - py;
  const float vz = ay * d - pz;

  // u × v points out of the solid; GL_NORMALIZE scales it to unit length.
  glNormal3f(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
  glVertex3f(px, py, pz);
}
