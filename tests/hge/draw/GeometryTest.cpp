/*
 * Checks the small maths and colour types used for drawing. InvSqrt is an approximation with a
 * known error that carries into hgeVector::Normalize. hgeVector provides angles, rotation and
 * arithmetic. hgeRect is a corner rectangle with a clean flag that Encapsulate grows from. SRect
 * is a position-and-size rectangle with closed edges and an Empty value. CAffineMatrix applies the
 * first operation first. ColorRGBA converts to ARGB by truncating each channel, and TruncateToInt
 * turns out-of-range floats into defined integers. Most expectations use tolerances because the
 * results are not exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "hge/CAffineMatrix.h"
#include "hge/ColorRGBA.h"
#include "hge/SRect.h"
#include "hge/hgeRect.h"
#include "hge/hgeVector.h"

namespace {

const float kPi = 3.14159265f;

// EXPECT_FLOAT_EQ allows a few units in the last place, so rectangles built from sums of floats
// still compare.
void ExpectRect(const SRect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

TEST(Geometry, InvSqrtIsOneNewtonStepWithItsOwnFactor) {
  // InvSqrt(4) is about 0.4992, not 0.5, so any result built from it needs a tolerance rather than
  // exact equality.
  EXPECT_NEAR(InvSqrt(4.0f), 0.4991987f, 1e-6f);
  EXPECT_NE(InvSqrt(4.0f), 0.5f);
  // Zero stays finite, so normalising a zero vector keeps it zero.
  EXPECT_TRUE(std::isfinite(InvSqrt(0.0f)));
  // Negative zero and small negative inputs give a value, not a fault: the
  // shift keeps the sign (0x5f3759df - 0xC0000000 wraps to 0x9F3759DF).
  EXPECT_FLOAT_EQ(InvSqrt(-0.0f), -5.82391438e-20f);
  EXPECT_FLOAT_EQ(InvSqrt(-1e-30f), -4.46331308e-24f);
  hgeVector zero;
  zero.Normalize();
  // Normalizing a zero vector leaves it at zero instead of producing NaN.
  EXPECT_EQ(zero, hgeVector(0, 0));

  hgeVector v(3, 4);
  v.Normalize();
  // The error carries into Normalize: (3, 4) becomes about (0.5991, 0.7988) rather than (0.6,
  // 0.8).
  EXPECT_NEAR(v.x, 0.5991353f, 1e-6f);
  EXPECT_NEAR(v.y, 0.7988470f, 1e-6f);
}

TEST(Geometry, VectorAngleRotateAndOperators) {
  hgeVector right(1, 0), down(0, 1), up(0, -1);
  // Angle(&other) is the signed angle from this vector to the other. With y pointing down, turning
  // to (0, 1) is +π/2 and turning to (0, -1) is -π/2; Angle() with no argument measures from the x
  // axis.
  EXPECT_FLOAT_EQ(right.Angle(&down), kPi / 2);
  EXPECT_FLOAT_EQ(right.Angle(&up), -kPi / 2);
  EXPECT_FLOAT_EQ(down.Angle(), kPi / 2);
  EXPECT_FLOAT_EQ(right.Angle(&right), 0.0f);

  hgeVector r(2, 0);
  // Rotate changes the vector in place and returns a reference to it, so calls can be chained.
  hgeVector& same = r.Rotate(kPi / 2);
  EXPECT_EQ(&same, &r);
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 2.0f, 1e-6f);

  EXPECT_EQ(hgeVector(1, 2) + hgeVector(3, 4), hgeVector(4, 6));
  EXPECT_EQ(hgeVector(1, 2) - hgeVector(3, 4), hgeVector(-2, -2));
  EXPECT_EQ(-hgeVector(1, -2), hgeVector(-1, 2));
  EXPECT_EQ(hgeVector(1, 2) * 3, hgeVector(3, 6));
  EXPECT_EQ(hgeVector(3, 6) / 3, hgeVector(1, 2));
  EXPECT_FLOAT_EQ(hgeVector(3, 4).Length(), 5.0f);
  EXPECT_FLOAT_EQ(hgeVector(3, 4).Dot(hgeVector(2, -1)), 2.0f);
}

TEST(Geometry, CornerRectangle) {
  // Corner and edge queries order the corners; the tests use the raw fields.
  hgeRect reversed(10, 10, 0, 0);
  EXPECT_EQ(reversed.Left(), 0);
  EXPECT_EQ(reversed.Right(), 10);
  EXPECT_EQ(reversed.BottomRight(), hgeVector(10, 10));
  EXPECT_FALSE(reversed.TestPoint(5, 5));

  hgeRect r(0, 0, 10, 10);
  // The left and top edges are inside the rectangle and the right and bottom edges are not.
  // Rectangles that only touch do not intersect, while an overlap of one unit does.
  EXPECT_TRUE(r.TestPoint(0, 0));
  EXPECT_FALSE(r.TestPoint(10, 5));
  EXPECT_FALSE(r.TestPoint(5, 10));
  EXPECT_FALSE(r.Intersect(hgeRect(10, 0, 20, 10)));
  EXPECT_TRUE(r.Intersect(hgeRect(9, 9, 20, 10)));
  EXPECT_FALSE(r.Intersect(hgeRect(0, 10, 10, 20)));

  hgeRect grow;
  EXPECT_TRUE(grow.clean);
  // The first Encapsulate on a clean rectangle sets both corners to the point. Later calls only
  // widen them: after (3, 4) and then (1, 7) the corners are (1, 4) and (3, 7).
  grow.Encapsulate(3, 4);
  EXPECT_FALSE(grow.clean);
  grow.Encapsulate(1, 7);
  EXPECT_EQ(grow.x1, 1);
  EXPECT_EQ(grow.y1, 4);
  EXPECT_EQ(grow.x2, 3);
  EXPECT_EQ(grow.y2, 7);
}

TEST(Geometry, PositionRectangleIntersectAndUnion) {
  struct Case {
    SRect a, b, intersect, unite;
  };
  // Touching rectangles intersect in a zero-width strip, {10, 0, 0, 5}, because SRect edges are
  // closed. Disjoint rectangles give Empty, and Empty on either side leaves the other rectangle
  // unchanged in both the intersection and the union.
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, {0, 0, 15, 10}},
      {{0, 0, 10, 10}, {11, 0, 5, 5}, SRect::Empty, {0, 0, 16, 10}},
      {SRect::Empty, {5, 5, 2, 2}, {5, 5, 2, 2}, {5, 5, 2, 2}},
      {{5, 5, 2, 2}, SRect::Empty, {5, 5, 2, 2}, {5, 5, 2, 2}},
      {{0, 0, 10, 10}, {2, 3, 4, 20}, {2, 3, 4, 7}, {0, 0, 10, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " with " << c.b.x << "," << c.b.y);
    SRect i = c.a.Intersect(c.b);
    ExpectRect(i, c.intersect.x, c.intersect.y, c.intersect.w, c.intersect.h);
    SRect u = c.a.Union(c.b);
    ExpectRect(u, c.unite.x, c.unite.y, c.unite.w, c.unite.h);
  }

  SRect r(0, 0, 10, 10);
  EXPECT_TRUE(r.TestPoint(0, 0));
  // Unlike hgeRect, the far edges at 10 are inside.
  EXPECT_TRUE(r.TestPoint(10, 10));
  EXPECT_FALSE(r.TestPoint(10.5f, 10));
  EXPECT_TRUE(SRect().IsEmpty());
  // Negative zero counts as zero for emptiness, but a zero width alone does not make a rectangle
  // empty when its height is 1.
  EXPECT_TRUE(SRect(-0.0f, 0, 0, 0).IsEmpty());
  EXPECT_TRUE(SRect(0, 0, 0, 1).IsNotEmpty());
  // += adds all four fields: (0, 0, 10, 10) + (1, 2, 3, 4) gives (1, 2, 13, 14), so the right edge
  // is 1 + 13 = 14 and the bottom is 2 + 14 = 16.
  r += SRect(1, 2, 3, 4);
  ExpectRect(r, 1, 2, 13, 14);
  EXPECT_EQ(r.GetRight(), 14);
  EXPECT_EQ(r.GetBottom(), 16);
}

TEST(Geometry, MatrixAppliesItselfBeforeTheOther) {
  CAffineMatrix translateThenRotate;
  translateThenRotate.Translate(10, 0);
  translateThenRotate.Rotate(kPi / 2);
  // Translation runs first: (1, 0) becomes (11, 0), and rotating by π/2 gives (0, 11).
  hgeVector p = translateThenRotate.TransformPoint(1, 0);
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_NEAR(p.y, 11, 1e-5f);

  CAffineMatrix rotateThenTranslate;
  rotateThenTranslate.Rotate(kPi / 2);
  rotateThenTranslate.Translate(10, 0);
  // Rotation runs first: (1, 0) becomes (0, 1), and moving by 10 gives (10, 1).
  p = rotateThenTranslate.TransformPoint(1, 0);
  EXPECT_NEAR(p.x, 10, 1e-5f);
  EXPECT_NEAR(p.y, 1, 1e-5f);

  CAffineMatrix scaled;
  scaled.Scale(2, 3);
  scaled.Translate(1, 1);
  // (5, 5) scaled by (2, 3) is (10, 15), and adding (1, 1) gives (11, 16).
  p = scaled.TransformPoint(5, 5);
  EXPECT_FLOAT_EQ(p.x, 11);
  EXPECT_FLOAT_EQ(p.y, 16);
}

TEST(Geometry, ColorToArgb) {
  struct Case {
    ColorRGBA c;
    uint32_t argb;
  };
  // Each channel is multiplied by 255 and truncated: 0.5 gives 127, which is 0x7F, and 0.2 gives
  // 0x33. A blue channel of 2 gives 510, or 0x1FE, whose high bit reaches the green byte.
  const Case cases[] = {
      {{1, 0.5f, 0, 1}, 0xFFFF7F00u},
      {{0, 0, 0, 0}, 0x00000000u},
      {{0.2f, 0.4f, 0.6f, 0.8f}, 0xCC336699u},
      // A channel above 1 spills into the next byte.
      {{0, 0, 2.0f, 0}, 0x000001FEu},
  };
  for (const Case& c : cases) EXPECT_EQ(c.c.ToArgb(), c.argb) << std::hex << c.argb;

  ColorRGBA sum(0.1f, 0.2f, 0.3f, 0.4f);
  sum += ColorRGBA(0.1f, 0.1f, 0.1f, 0.1f) * 2;
  // Scaling by 2 and adding: 0.1 + 0.2 = 0.3 for red and 0.4 + 0.2 = 0.6 for alpha.
  EXPECT_FLOAT_EQ(sum.r, 0.3f);
  EXPECT_FLOAT_EQ(sum.a, 0.6f);

  // Out-of-range and NaN channels give a defined result.
  EXPECT_EQ(TruncateToInt(std::nanf("")), 0);
  EXPECT_EQ(TruncateToInt(1e30f), INT32_MAX);
  EXPECT_EQ(TruncateToInt(-1e30f), INT32_MIN);
  EXPECT_EQ(TruncateToInt(-1.7f), -1);
}

}  // namespace
