/*
 * Checks the free drawing helpers through the recording kernel's stored quads and lines: the shade
 * rectangle, rectangle and cross outlines, and transformed outlines, plus mouse position, quad
 * setup and point rotation.
 */
#include <gtest/gtest.h>

#include "RecordingHGE.h"
#include "hge/DrawHelpers.h"

namespace {

using drawtest::RecordingHGE;

TEST(DrawHelpers, ShadeRectIsOneUntexturedDarkQuad) {
  RecordingHGE hge;
  RenderShadeRect(SRect(10, 20, 100, 50));
  ASSERT_EQ(hge.quads.size(), 1u);
  const TexturedQuad& q = hge.quads[0];
  // The rectangle's last two numbers are width and height: 10 + 100 = 110 and 20 + 50 = 70.
  const float corners[4][2] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q.v[i].x, corners[i][0]);
    EXPECT_EQ(q.v[i].y, corners[i][1]);
    EXPECT_EQ(q.v[i].z, 0.0f);
    EXPECT_EQ(q.v[i].color, 0xAA00000Fu);
  }
  EXPECT_EQ(q.texture, 0u);
  EXPECT_EQ(q.blend, 3);
  EXPECT_EQ(hge.references, 0);
}

TEST(DrawHelpers, OutlinesAndMarkers) {
  RecordingHGE hge;
  struct Line {
    float x1, y1, x2, y2;
  };
  auto expectLines = [&](std::vector<Line> expected) {
    ASSERT_EQ(hge.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(hge.lines[i].x1, expected[i].x1, 1e-4f);
      EXPECT_NEAR(hge.lines[i].y1, expected[i].y1, 1e-4f);
      EXPECT_NEAR(hge.lines[i].x2, expected[i].x2, 1e-4f);
      EXPECT_NEAR(hge.lines[i].y2, expected[i].y2, 1e-4f);
      EXPECT_EQ(hge.lines[i].color, 0xFF00FF00u);
      EXPECT_EQ(hge.lines[i].z, 0.5f);
    }
    hge.lines.clear();
  };

  DrawRectOutline(SRect(1, 2, 10, 20), 0xFF00FF00);
  // Lines come in the order top, bottom, left, right.
  expectLines({{1, 2, 11, 2}, {1, 22, 11, 22}, {1, 2, 1, 22}, {11, 2, 11, 22}});

  DrawCrossMarker(50, 60, 0xFF00FF00);
  // The cross spans 10 on each side of the point: two diagonals from (40, 50) and (40, 70).
  expectLines({{40, 50, 60, 70}, {40, 70, 60, 50}});

  CAffineMatrix m;
  m.Scale(2, 2);
  m.Translate(5, 0);
  // Corners of a reversed rectangle are ordered first.
  DrawTransformedRectOutline(m, hgeRect(10, 10, 0, 0), 0xFF00FF00);
  // The scale applies before the translation, so x' = 2x + 5. Corner (0, 0) maps to (5, 0) and
  // (10, 10) to (25, 20). The outline runs top, right, bottom, left.
  expectLines({{5, 0, 25, 0}, {25, 0, 25, 20}, {25, 20, 5, 20}, {5, 20, 5, 0}});
}

TEST(DrawHelpers, MouseAndQuadHelpers) {
  RecordingHGE hge;
  SetMousePos(12, 34);
  hgeVector p = QueryMousePosition();
  EXPECT_EQ(p, hgeVector(12, 34));

  TexturedQuad q;
  SetQuadRect(SRect(1, 2, 3, 4), q);
  SetQuadColor(0x12345678, q);
  // v[2] is the bottom-right corner (1 + 3, 2 + 4) and v[3] the bottom-left.
  EXPECT_EQ(q.v[2].x, 4);
  EXPECT_EQ(q.v[2].y, 6);
  EXPECT_EQ(q.v[3].x, 1);
  EXPECT_EQ(q.v[3].color, 0x12345678u);

  CAffineMatrix shift(1, 0, 0, 1, 10, 20);
  shift.TransformQuad(q);
  EXPECT_EQ(q.v[0].x, 11);
  EXPECT_EQ(q.v[0].y, 22);
  EXPECT_EQ(q.v[0].color, 0x12345678u);

  hgeVector point(11, 0);
  // A half turn about (10, 0) carries (11, 0) to (9, 0).
  RotatePointAround(point, hgeVector(10, 0), 3.14159265f);
  EXPECT_NEAR(point.x, 9, 1e-5f);
  EXPECT_NEAR(point.y, 0, 1e-5f);
}

}  // namespace
