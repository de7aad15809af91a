#pragma once
// 4x4 matrices in the row-vector convention of the image library the kernel
// was written against: v' = v * M, translation in the fourth row.

namespace port::gfx {

struct Matrix {
  float m[4][4];
  static Matrix Identity();
};

Matrix operator*(const Matrix& a, const Matrix& b);
bool operator==(const Matrix& a, const Matrix& b);

Matrix MatrixScaling(float sx, float sy, float sz);
Matrix MatrixTranslation(float x, float y, float z);
// x' = x cos a - y sin a, y' = x sin a + y cos a.
Matrix MatrixRotationZ(float angle);
// Left-handed orthographic projection of the box l..r, b..t, zn..zf onto
// x, y in [-1, 1] and z in [0, 1].
Matrix MatrixOrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf);
// Applies m to the point (x, y, z, 1).
void TransformPoint(const Matrix& m, float& x, float& y, float& z, float& w);

}  // namespace port::gfx
