/*
 * Composes transforms by right-multiplying: Rotate, Scale and Translate each build a small matrix
 * and hand it to Multiply, so each new step applies after those already held.
 */
#include "hge/CAffineMatrix.h"

#include <cmath>

#include "hge/HGE.h"

void CAffineMatrix::Multiply(const CAffineMatrix& o) {
  // The translation row passes through the other matrix's linear part before its offset is added,
  // as row-vector order requires.
  CAffineMatrix r(a * o.a + b * o.c, a * o.b + b * o.d,
                  c * o.a + d * o.c, c * o.b + d * o.d,
                  tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty);
  *this = r;
}

void CAffineMatrix::Rotate(float angle) {
  float cs = std::cos(angle);
  float sn = std::sin(angle);
  Multiply(CAffineMatrix(cs, sn, -sn, cs, 0, 0));
}

void CAffineMatrix::Scale(float sx, float sy) { Multiply(CAffineMatrix(sx, 0, 0, sy, 0, 0)); }

void CAffineMatrix::Translate(float dx, float dy) { Multiply(CAffineMatrix(1, 0, 0, 1, dx, dy)); }

hgeVector CAffineMatrix::TransformPoint(float x, float y) const {
  return hgeVector(a * x + c * y + tx, b * x + d * y + ty);
}

void CAffineMatrix::TransformQuad(TexturedQuad& quad) const {
  for (auto& v : quad.v) {
    hgeVector p = TransformPoint(v.x, v.y);
    v.x = p.x;
    v.y = p.y;
  }
}
