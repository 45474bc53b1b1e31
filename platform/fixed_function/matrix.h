// 4 × 4 float matrices as OpenGL 1.1 keeps them: column by column, each
// entry a 32-bit float, every product and sum rounded to float in the order
// written.
#pragma once

struct Matrix4 {
  float m[16];  // m[column * 4 + row]

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
};

Matrix4 identityMatrix();
// a × b: each entry ((a0 b0 + a1 b1) + a2 b2) + a3 b3, in float.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

// The matrices of glTranslatef, glScalef, glRotatef and glFrustum, as
// OpenGL 1.1 defines them (section 2.10.2 of its reference). glRotatef's axis
// is normalised, and the sine and cosine of the angle are taken in double
// and rounded to float; an axis of length zero gives the identity.
// glFrustum's entries are formed in double and rounded to float.
Matrix4 translationMatrix(float x, float y, float z);
Matrix4 scalingMatrix(float x, float y, float z);
Matrix4 rotationMatrix(float angleDegrees, float x, float y, float z);
Matrix4 frustumMatrix(double left, double right, double bottom, double top, double zNear, double zFar);

// The matrix that carries normals: the inverse transpose of the upper left
// 3 × 3 of `modelview`, column by column. A matrix that cannot be inverted
// gives zeros.
struct Matrix3 {
  float m[9];  // m[column * 3 + row]
};
Matrix3 normalMatrix(const Matrix4& modelview);
