/*
 * Builds GL's transformation matrices in double and applies them to points and normals. In a
 * product the right operand acts first on a point, which is why the recorded matrix calls multiply
 * the current matrix on the right. Storage runs down the columns, so m[1] is row 1 of column 0 and
 * the translation sits in m[12] to m[14]. The vector helpers return new values and change none of
 * their operands.
 */
#include "tests/recording/matrix.h"

#include <cmath>

Matrix Matrix::identity() {
  Matrix result{};
  for (int i = 0; i < 4; ++i) result.m[i * 4 + i] = 1.0;
  return result;
}

// The axis may have any length but zero. For 90 degrees about z, c is 0 and s is 1, so m[1] is 1
// and m[4] is -1, and the point (1, 0, 0) goes to (0, 1, 0).
Matrix Matrix::rotation(double angleDegrees, double x, double y, double z) {
  const double axisLength = std::sqrt(x * x + y * y + z * z);
  // A zero axis has no direction, and dividing by its length would fill the matrix with NaN.
  if (axisLength == 0.0) return identity();
  x /= axisLength;
  y /= axisLength;
  z /= axisLength;
  const double radians = angleDegrees * 3.14159265358979323846 / 180.0;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double t = 1.0 - c;
  Matrix r = identity();
  r.m[0] = x * x * t + c;
  r.m[1] = y * x * t + z * s;
  r.m[2] = x * z * t - y * s;
  r.m[4] = x * y * t - z * s;
  r.m[5] = y * y * t + c;
  r.m[6] = y * z * t + x * s;
  r.m[8] = x * z * t + y * s;
  r.m[9] = y * z * t - x * s;
  r.m[10] = z * z * t + c;
  return r;
}

Matrix Matrix::translation(double x, double y, double z) {
  Matrix r = identity();
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

Matrix Matrix::scaling(double x, double y, double z) {
  Matrix r = identity();
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  return r;
}

Matrix Matrix::frustum(double left, double right, double bottom, double top,
                       double zNear, double zFar) {
  // Starts from zeros, not the identity, because m[15] must be 0 for w to become -z. With zNear 5
  // and zFar 15, m[10] is -2 and m[14] is -15, so z = -5 gives z -5 and w 5, which is -1 after the
  // divide. Each pair of planes must differ, or a divisor is zero.
  Matrix r{};
  r.m[0] = 2.0 * zNear / (right - left);
  r.m[5] = 2.0 * zNear / (top - bottom);
  r.m[8] = (right + left) / (right - left);
  r.m[9] = (top + bottom) / (top - bottom);
  r.m[10] = -(zFar + zNear) / (zFar - zNear);
  r.m[11] = -1.0;
  r.m[14] = -2.0 * zFar * zNear / (zFar - zNear);
  return r;
}

Matrix Matrix::operator*(const Matrix& right) const {
  Matrix result{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * right.at(k, column);
      result.m[column * 4 + row] = sum;
    }
  return result;
}

// The bottom row is not used, so this suits matrices made of rotations, translations and scales,
// not a frustum.
Vector3 Matrix::transformPoint(const Vector3& p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Under a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the edge
// (1, -1, 0), which becomes (2, -1, 0). The result is not brought back to length one.
Vector3 Matrix::transformNormal(const Vector3& n) const {
  // Cofactors of the upper 3 × 3 are its inverse transpose times the
  // determinant; the determinant's sign is kept so orientation survives.
  const double a = at(0, 0), b = at(0, 1), c = at(0, 2);
  const double d = at(1, 0), e = at(1, 1), f = at(1, 2);
  const double g = at(2, 0), h = at(2, 1), i = at(2, 2);
  const double determinant = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // A flattening matrix, such as a scale by zero on one axis, has no inverse; a zero normal comes
  // back instead of infinities.
  if (determinant == 0.0) return {0.0, 0.0, 0.0};
  const double inverse = 1.0 / determinant;
  // The cofactors are used row by row without transposing them, which gives the inverse transpose;
  // transposed, they would give the plain inverse.
  const double c00 = (e * i - f * h), c01 = -(d * i - f * g), c02 = (d * h - e * g);
  const double c10 = -(b * i - c * h), c11 = (a * i - c * g), c12 = -(a * h - b * g);
  const double c20 = (b * f - c * e), c21 = -(a * f - c * d), c22 = (a * e - b * d);
  return {(c00 * n.x + c01 * n.y + c02 * n.z) * inverse,
          (c10 * n.x + c11 * n.y + c12 * n.z) * inverse,
          (c20 * n.x + c21 * n.y + c22 * n.z) * inverse};
}

Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double length(const Vector3& v) { return std::sqrt(dot(v, v)); }

double distance(const Vector3& a, const Vector3& b) { return length(a - b); }

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector comes back unchanged, as there is no length to divide by.
Vector3 normalised(const Vector3& v) {
  const double l = length(v);
  return l == 0.0 ? v : Vector3{v.x / l, v.y / l, v.z / l};
}
