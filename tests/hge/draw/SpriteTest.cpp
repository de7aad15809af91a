/*
 * Checks hgeSprite through the recording kernel. Each case builds sprites, draws them one at a
 * time and reads the last recorded quad's corners, texture coordinates, colours, depth and
 * second-texture fields. The fixture's kernel is created before its texture and before any sprite,
 * so sprites find it when they ask for an engine. The texture's surface and source sizes differ,
 * so the tests show which size the sprite divides by. Positions are compared with a tolerance
 * because the quarter turn is not exact, while texture coordinates are compared as floats.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingHGE.h"
#include "hge/hgeSprite.h"

namespace {

using drawtest::RecordingHGE;

const float kQuarterTurn = 3.14159265f / 2;

struct Point {
  float x, y;
};

void ExpectCorners(const TexturedQuad& q, const Point (&expected)[4]) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "vertex " << i);
    EXPECT_NEAR(q.v[i].x, expected[i].x, 1e-4f);
    EXPECT_NEAR(q.v[i].y, expected[i].y, 1e-4f);
  }
}

void ExpectUVs(const TexturedQuad& q, const Point (&expected)[4]) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "vertex " << i);
    EXPECT_FLOAT_EQ(q.v[i].tx, expected[i].x);
    EXPECT_FLOAT_EQ(q.v[i].ty, expected[i].y);
  }
}

class SpriteTest : public testing::Test {
 protected:
  RecordingHGE hge;
  // Surface and source sizes differ, so a mix-up shows.
  TextureHandle tex = hge.AddTexture(256, 128, 200, 100);

  // Draws at the origin and returns the last quad. The reference lasts only until the next draw
  // grows quads.
  const TexturedQuad& Drawn(hgeSprite& s) {
    s.Render(0, 0);
    return hge.quads.back();
  }
};

TEST_F(SpriteTest, ConstructionMapsTheRectangleOverTheSurfaceSize) {
  // Divided by the 256 x 128 surface: x gives 32/256 = 0.125 and 96/256 = 0.375, and y gives
  // 16/128 = 0.125 and 48/128 = 0.375. The 200 x 100 source would give other values.
  hgeSprite s(tex, 32, 16, 64, 32);
  const TexturedQuad& q = Drawn(s);
  ExpectUVs(q, {{0.125f, 0.125f}, {0.375f, 0.125f}, {0.375f, 0.375f}, {0.125f, 0.375f}});
  EXPECT_EQ(q.texture, tex);
  EXPECT_EQ(q.blend, BlendDefault);
  EXPECT_EQ(q.secondTexture, 0u);
  for (const QuadVertex& v : q.v) {
    EXPECT_EQ(v.color, 0xFFFFFFFFu);
    EXPECT_EQ(v.z, 0.5f);
  }

  // Without a texture the size is 1 x 1: coordinates are the texel rectangle.
  hgeSprite bare(0, 3, 4, 5, 6);
  // Right edge 3 + 5 = 8, bottom edge 4 + 6 = 10.
  ExpectUVs(Drawn(bare), {{3, 4}, {8, 4}, {8, 10}, {3, 10}});
}

TEST_F(SpriteTest, PlacementOfEachDrawingOperation) {
  hgeSprite s(tex, 0, 0, 40, 20);
  s.SetHotSpot(10, 5);

  // The hot spot (10, 5) is placed at (100, 50), so the 40 x 20 rectangle spans 90..130 across and
  // 45..65 down.
  s.Render(100, 50);
  ExpectCorners(hge.quads.back(), {{90, 45}, {130, 45}, {130, 65}, {90, 65}});

  // vscale 0 means the same as hscale.
  s.RenderTransformed(100, 50, 0, 2, 0);
  // Offsets from the hot spot double, to x -20..60 and y -10..30 around (100, 50).
  ExpectCorners(hge.quads.back(), {{80, 40}, {160, 40}, {160, 80}, {80, 80}});
  s.RenderTransformed(100, 50, 0, 2, 1);
  ExpectCorners(hge.quads.back(), {{80, 45}, {160, 45}, {160, 65}, {80, 65}});

  // A quarter turn about the hot spot: (px, py) -> (-py, px).
  s.RenderTransformed(100, 50, kQuarterTurn, 1, 1);
  // Corner 0 at offset (-10, -5) turns to (5, -10), giving (105, 40). Corner 2 at (30, 15) turns
  // to (-15, 30), giving (85, 80).
  ExpectCorners(hge.quads.back(), {{105, 40}, {105, 80}, {85, 80}, {85, 40}});

  // The hot spot plays no part in stretched or four-corner drawing.
  s.RenderStretched(1, 2, 301, 102);
  ExpectCorners(hge.quads.back(), {{1, 2}, {301, 2}, {301, 102}, {1, 102}});

  s.RenderQuadCorners(0, 0, 10, 1, 11, 12, 2, 13);
  ExpectCorners(hge.quads.back(), {{0, 0}, {10, 1}, {11, 12}, {2, 13}});

  hgeRect box;
  // The box bounds the rotated corners drawn above.
  s.GetTransformedBoundingBox(100, 50, kQuarterTurn, 1, 1, &box);
  EXPECT_NEAR(box.x1, 85, 1e-4f);
  EXPECT_NEAR(box.y1, 40, 1e-4f);
  EXPECT_NEAR(box.x2, 105, 1e-4f);
  EXPECT_NEAR(box.y2, 80, 1e-4f);
}

TEST_F(SpriteTest, FlipsSwapCoordinatesAndMirrorTheHotSpotWithTheOldState) {
  // Null texture, so coordinates read as texels.
  hgeSprite s(0, 0, 0, 100, 50);
  s.SetFlip(true, false, false);
  ExpectUVs(Drawn(s), {{100, 0}, {0, 0}, {0, 50}, {100, 50}});
  s.SetFlip(false, true, false);
  ExpectUVs(Drawn(s), {{0, 50}, {100, 50}, {100, 0}, {0, 0}});

  struct Step {
    bool x, y, hotSpot;
    float hotX, hotY;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // A mirrored position is the width minus the old value (100 - 10 = 90) or the height minus it
  // (50 - 0 = 50).
  const Case cases[] = {
      {"flip with hot spot from unflipped", {{true, false, true, 10, 0}}},
      {"same call twice", {{true, false, true, 10, 0}, {true, false, true, 10, 0}}},
      {"hot spot flag after the flip", {{true, false, false, 10, 0}, {true, false, true, 90, 0}}},
      {"vertical", {{false, true, false, 10, 0}, {false, true, true, 10, 50}}},
      // The mirror follows the flip only on the call after it.
      {"unflip leaves the hot spot mirrored", {{true, false, false, 10, 0}, {true, false, true, 90, 0},
                                               {false, false, true, 90, 0}, {false, false, true, 90, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hgeSprite t(0, 0, 0, 100, 50);
    t.SetHotSpot(10, 0);
    for (const Step& step : c.steps) {
      t.SetFlip(step.x, step.y, step.hotSpot);
      float hx, hy;
      t.GetHotSpot(&hx, &hy);
      EXPECT_EQ(hx, step.hotX);
      EXPECT_EQ(hy, step.hotY);
    }
  }
}

TEST_F(SpriteTest, TextureRectKeepsFlipsButSetTextureDoesNotReapplyThem) {
  hgeSprite s(tex, 0, 0, 64, 32);
  s.SetFlip(true, false);
  // The rectangle 64..128 by 32..64 over 256 x 128 gives 0.25..0.5 on both axes. u is written
  // reversed because the x flip stays set.
  s.SetTextureRect(64, 32, 64, 32);
  ExpectUVs(Drawn(s), {{0.5f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.5f}, {0.5f, 0.5f}});
  bool fx, fy;
  s.GetFlip(&fx, &fy);
  EXPECT_TRUE(fx);

  // Same size: nothing but the handle changes.
  TextureHandle same = hge.AddTexture(256, 128, 10, 10);
  s.SetTexture(same);
  const TexturedQuad& q = Drawn(s);
  EXPECT_EQ(q.texture, same);
  ExpectUVs(q, {{0.5f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.5f}, {0.5f, 0.5f}});

  // A new size rebuilds the rectangle from vertices 0 and 2 and writes it
  // unflipped.
  hgeSprite u(tex, 64, 32, 64, 32);
  // The same texel rectangle over 512 x 256 gives 64/512 = 0.125, 128/512 = 0.25, 32/256 = 0.125
  // and 64/256 = 0.25.
  u.SetTexture(hge.AddTexture(512, 256));
  ExpectUVs(Drawn(u), {{0.125f, 0.125f}, {0.25f, 0.125f}, {0.25f, 0.25f}, {0.125f, 0.25f}});
  // Handle 0 counts as 1 x 1, so the coordinates become the texels themselves.
  u.SetTexture(0);
  ExpectUVs(Drawn(u), {{64, 32}, {128, 32}, {128, 64}, {64, 64}});
}

TEST_F(SpriteTest, VertexColourAndDepth) {
  hgeSprite s(tex, 0, 0, 8, 8);
  // Index -1 applies to all four vertices; the later index-2 calls override just that corner.
  s.SetColor(0x11223344, -1);
  s.SetZ(0.25f, -1);
  s.SetColor(0x80FF0000, 2);
  s.SetZ(0.75f, 2);
  const TexturedQuad& q = Drawn(s);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q.v[i].color, i == 2 ? 0x80FF0000u : 0x11223344u);
    EXPECT_EQ(q.v[i].z, i == 2 ? 0.75f : 0.25f);
  }
  EXPECT_EQ(s.GetColor(2), 0x80FF0000u);

  // Indices outside -1..3 are refused with a log row.
  for (int bad : {-2, 4, 1000}) {
    // For each bad index, SetColor, SetZ and GetColor log one row each, hence three rows, and
    // GetColor answers 0.
    hge.log.clear();
    s.SetColor(0, bad);
    s.SetZ(9, bad);
    EXPECT_EQ(s.GetColor(bad), 0u);
    EXPECT_EQ(hge.log.size(), 3u);
  }
  const TexturedQuad& after = Drawn(s);
  EXPECT_EQ(after.v[0].color, 0x11223344u);
  EXPECT_EQ(after.v[3].z, 0.25f);
}

TEST_F(SpriteTest, SecondTextureOffsetIsComputedOnlyWithASecondTexture) {
  hgeSprite s(tex, 0, 0, 64, 32);
  s.Render(0, 0);
  EXPECT_EQ(hge.quads.back().secondOffsetX, 0.0f);
  EXPECT_EQ(hge.quads.back().secondOffsetY, 0.0f);

  TextureHandle mask = hge.AddTexture(64, 32, 50, 20);
  // The mask surface is 64 x 32: vertex 0 gets tx2 = 16/64 = 0.25 and vertex 2 gets ty2 = (8 +
  // 16)/32 = 0.75. The position offset is divided by the same size.
  s.SetSecondTexture(mask, 16, 8, 32, 16);
  s.SetSecondTexturePosition(8, 4);
  s.Render(10, 10);
  const TexturedQuad& q = hge.quads.back();
  EXPECT_EQ(q.secondTexture, mask);
  EXPECT_FLOAT_EQ(q.v[0].tx2, 0.25f);
  EXPECT_FLOAT_EQ(q.v[2].ty2, 0.75f);
  EXPECT_FLOAT_EQ(q.secondOffsetX, 8.0f / 64);
  EXPECT_FLOAT_EQ(q.secondOffsetY, 4.0f / 32);

  // Rotated drawing turns the offset with the sprite.
  s.RenderTransformed(0, 0, kQuarterTurn, 1, 1);
  EXPECT_NEAR(hge.quads.back().secondOffsetX, -0.125f, 1e-6f);
  EXPECT_NEAR(hge.quads.back().secondOffsetY, 0.125f, 1e-6f);
}

TEST_F(SpriteTest, EverySpriteHoldsOneKernelReference) {
  {
    hgeSprite a(tex, 0, 0, 1, 1);
    // Each constructor and the copy constructor take a reference. The assignment into c leaves the
    // count at three.
    hgeSprite b(a);
    EXPECT_EQ(hge.references, 2);
    hgeSprite c(0, 0, 0, 1, 1);
    c = b;
    EXPECT_EQ(hge.references, 3);
  }
  // Leaving the scope releases all three.
  EXPECT_EQ(hge.references, 0);
}

}  // namespace
