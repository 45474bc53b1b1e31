/*
 * Builds and combines the 4 × 4 transforms and derives from one of them the 3 × 3 that carries
 * normals. Everything is returned by value and no state is kept, so calls may come in any order.
 * Translation, scaling and rotation start from the identity and overwrite only the entries they
 * need, while the frustum starts from zeros.
 */
#include "platform/fixed_function/matrix.h"

#include <cmath>

Matrix4 identityMatrix() {
  return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// For column vectors b acts first: a translation times a scaling scales, then moves.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 product;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      product.at(row, column) = ((a.at(row, 0) * b.at(0, column) + a.at(row, 1) * b.at(1, column)) +
                                 a.at(row, 2) * b.at(2, column)) +
                                a.at(row, 3) * b.at(3, column);
  return product;
}

Matrix4 translationMatrix(float x, float y, float z) {
  Matrix4 t = identityMatrix();
  t.at(0, 3) = x;
  t.at(1, 3) = y;
  t.at(2, 3) = z;
  return t;
}

Matrix4 scalingMatrix(float x, float y, float z) {
  Matrix4 s = identityMatrix();
  s.at(0, 0) = x;
  s.at(1, 1) = y;
  s.at(2, 2) = z;
  return s;
}

Matrix4 rotationMatrix(float angleDegrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // Squares that overflow float make the length infinite, so a huge axis also gives the identity,
  // as does a NaN.
  if (length == 0.0f || !std::isfinite(length)) return identityMatrix();
  x /= length;
  y /= length;
  z /= length;
  const double radians = static_cast<double>(angleDegrees) * 3.141592653589793 / 180.0;
  const float s = static_cast<float>(std::sin(radians));
  const float c = static_cast<float>(std::cos(radians));
  const float k = 1.0f - c;
  Matrix4 r = identityMatrix();
  r.at(0, 0) = x * x * k + c;
  r.at(0, 1) = x * y * k - z * s;
  r.at(0, 2) = x * z * k + y * s;
  r.at(1, 0) = y * x * k + z * s;
  r.at(1, 1) = y * y * k + c;
  r.at(1, 2) = y * z * k - x * s;
  r.at(2, 0) = x * z * k - y * s;
  r.at(2, 1) = y * z * k + x * s;
  r.at(2, 2) = z * z * k + c;
  return r;
}

// The planes of each pair must differ, as their differences are divisors. With zNear 1 and zFar 3
// the third row holds -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
Matrix4 frustumMatrix(double left, double right, double bottom, double top, double zNear, double zFar) {
  Matrix4 f = {};
  f.at(0, 0) = static_cast<float>(2 * zNear / (right - left));
  f.at(0, 2) = static_cast<float>((right + left) / (right - left));
  f.at(1, 1) = static_cast<float>(2 * zNear / (top - bottom));
  f.at(1, 2) = static_cast<float>((top + bottom) / (top - bottom));
  f.at(2, 2) = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
  f.at(2, 3) = static_cast<float>(-2 * zFar * zNear / (zFar - zNear));
  f.at(3, 2) = -1.0f;
  return f;
}

Matrix3 normalMatrix(const Matrix4& modelview) {
  const auto a = [&](int row, int column) { return modelview.at(row, column); };
  // The cofactors of the upper left 3 × 3; its inverse is their transpose
  // over the determinant, and the inverse's transpose the cofactors over it.
  float cofactor[3][3];
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // Taking the indices cyclically builds the cofactor's sign in: row 0, column 1 gives a12·a20
      // - a10·a22, already negated.
      const int r0 = (row + 1) % 3, r1 = (row + 2) % 3;
      const int c0 = (column + 1) % 3, c1 = (column + 2) % 3;
      cofactor[row][column] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
    }
  const float determinant = (a(0, 0) * cofactor[0][0] + a(0, 1) * cofactor[0][1]) + a(0, 2) * cofactor[0][2];
  Matrix3 normals = {};
  // Tiny scales end here too: 1e-16 on each axis has a determinant of 1e-48, which is 0 in float.
  if (determinant == 0.0f || !std::isfinite(determinant)) return normals;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) normals.m[column * 3 + row] = cofactor[row][column] / determinant;
  return normals;
}
