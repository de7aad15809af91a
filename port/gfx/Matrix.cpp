/*
 * Builds and combines 4x4 matrices for row vectors, so a point multiplies from the left and
 * translation sits in the fourth row. A product a * b applies a first, then b.
 */
#include "port/gfx/Matrix.h"

#include <cmath>

namespace port::gfx {

Matrix Matrix::Identity() {
  Matrix r{};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
  return r;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      // Row-by-column product; with row vectors, v * (a * b) equals (v * a) * b.
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

// Compares exactly, with no tolerance for rounding.
bool operator==(const Matrix& a, const Matrix& b) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (a.m[i][j] != b.m[i][j]) return false;
    }
  }
  return true;
}

Matrix MatrixScaling(float sx, float sy, float sz) {
  Matrix r = Matrix::Identity();
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  r.m[2][2] = sz;
  return r;
}

Matrix MatrixTranslation(float x, float y, float z) {
  Matrix r = Matrix::Identity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix MatrixRotationZ(float angle) {
  Matrix r = Matrix::Identity();
  const float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Matrix MatrixOrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
  Matrix o = Matrix::Identity();
  // With l = 0 and r = 640, the scale is 2/640 and the offset is 640 / -640 = -1, so x = 0 maps to
  // -1 and x = 640 maps to 1.
  o.m[0][0] = 2.0f / (r - l);
  o.m[1][1] = 2.0f / (t - b);
  o.m[2][2] = 1.0f / (zf - zn);
  o.m[3][0] = (l + r) / (l - r);
  o.m[3][1] = (t + b) / (b - t);
  // With these two terms, z = zn maps to 0 and z = zf maps to 1.
  o.m[3][2] = zn / (zn - zf);
  return o;
}

void TransformPoint(const Matrix& m, float& x, float& y, float& z, float& w) {
  // The input w is always taken as 1; the caller's w is only written, never read.
  const float in[4] = {x, y, z, 1.0f};
  float out[4];
  for (int j = 0; j < 4; ++j) {
    out[j] = in[0] * m.m[0][j] + in[1] * m.m[1][j] + in[2] * m.m[2][j] + in[3] * m.m[3][j];
  }
  x = out[0];
  y = out[1];
  z = out[2];
  w = out[3];
}

}  // namespace port::gfx
