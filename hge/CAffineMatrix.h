#pragma once
#include "hge/hgeVector.h"

struct TexturedQuad;

// A 2x3 affine transform for row vectors: (x, y) maps to
// (a*x + c*y + tx, b*x + d*y + ty).
class CAffineMatrix {
 public:
  float a, b;
  float c, d;
  float tx, ty;

  CAffineMatrix() : a(1), b(0), c(0), d(1), tx(0), ty(0) {}
  CAffineMatrix(float a_, float b_, float c_, float d_, float tx_, float ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

  // this = this * other: the combined transform applies this one first.
  void Multiply(const CAffineMatrix& other);
  void Rotate(float angle);
  void Scale(float sx, float sy);
  void Translate(float dx, float dy);

  hgeVector TransformPoint(float x, float y) const;
  // Moves the four vertex positions; depth, colour and texture coordinates stay.
  void TransformQuad(TexturedQuad& quad) const;
};
