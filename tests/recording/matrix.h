// 4 × 4 matrices in double, column-major as GL keeps them, with GL's rules
// for the matrix operations.
#pragma once

#include <array>

struct Vector3 {
  double x;
  double y;
  double z;
};

struct Matrix {
  std::array<double, 16> m;  // column-major: m[column * 4 + row]

  static Matrix identity();
  static Matrix rotation(double angleDegrees, double x, double y, double z);
  static Matrix translation(double x, double y, double z);
  static Matrix scaling(double x, double y, double z);
  static Matrix frustum(double left, double right, double bottom, double top,
                        double zNear, double zFar);

  double at(int row, int column) const { return m[column * 4 + row]; }
  Matrix operator*(const Matrix& right) const;
  Vector3 transformPoint(const Vector3& point) const;  // w = 1, no divide
  // The inverse transpose of the upper 3 × 3, which is how GL carries normals.
  Vector3 transformNormal(const Vector3& normal) const;
};

double distance(const Vector3& a, const Vector3& b);
double length(const Vector3& v);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
double dot(const Vector3& a, const Vector3& b);
Vector3 normalised(const Vector3& v);
