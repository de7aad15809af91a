// The pixel overlap test of two game objects over textures made in memory.
#include "Kestrum/Engine/GameObject/IsIntersect.h"

#include "tests/framework/gameobject/GameObjectTestSupport.h"

namespace gameobject_test {
namespace {

using Kestrum::IsIntersect;

class IsIntersectTest : public GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    // 8 x 4 atlas: the left 4 x 4 solid, the right half clear but for a
    // half-transparent column at x = 4.
    std::vector<uint32_t> alphas;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) alphas.push_back(x < 4 ? 0xFF : x == 4 ? 0x80 : 0x00);
    atlas = kernel.AddTexels(8, 4, alphas);
  }

  // A 4 x 4 frame of the atlas at column left, hot spot at its top-left.
  CGameObjectBase* Object(const char* name, float left, float x, float y) {
    return MakeObject(name, FrameOf(atlas, left, 0, 4, 4, 0, 0), x, y);
  }

  TextureHandle atlas = 0;
};

TEST_F(IsIntersectTest, OverlapNeedsSolidTexelsOnBothSides) {
  CGameObjectBase* solid = Object("solid", 0, 0, 0);
  CGameObjectBase* other = Object("other", 0, 2, 2);
  CGameObjectBase* half = Object("half", 4, 0, 0);  // only column 0 at alpha 0x80
  CGameObjectBase* far = Object("far", 0, 100, 0);
  CGameObjectBase* edge = Object("edge", 0, 4, 0);  // its box starts where solid's ends

  struct Case {
    const CGameObjectBase *a, *b;
    int threshold;
    bool overlap;
  };
  const Case cases[] = {
      {solid, other, 0, true},   {other, solid, 0, true},  {solid, solid, 0, true},
      {solid, solid, 255, false}, {solid, solid, -1, false}, {solid, half, 0x7F, true},
      {half, solid, 0x80, false}, {solid, far, 0, false},   {solid, edge, 0, false},
  };
  for (const Case& c : cases) {
    kernel.locks = kernel.unlocks = 0;
    EXPECT_EQ(IsIntersect(c.a, c.b, c.threshold), c.overlap)
        << c.a->GetName() << " / " << c.b->GetName() << " at " << c.threshold;
    EXPECT_EQ(kernel.locks, kernel.unlocks);
  }

  kernel.locks = 0;
  IsIntersect(solid, edge, 0);
  IsIntersect(solid, far, 0);
  EXPECT_EQ(kernel.locks, 0) << "disjoint boxes touch no texel";
  IsIntersect(solid, other, 0);
  EXPECT_EQ(kernel.locks, 1) << "one atlas locked once";
}

TEST_F(IsIntersectTest, ScaledTurnedAndFlippedObjectsUseTheirOwnTexels) {
  CGameObjectBase* solid = Object("solid", 0, 0, 0);
  CGameObjectBase* clear = Object("clear", 4, 6, 0);
  clear->GetAnimation()->SetTextureRect(5, 0, 3, 4);  // the fully clear columns only
  CGameObjectBase* beside = Object("beside", 0, 6, 0);
  EXPECT_FALSE(IsIntersect(solid, beside, 0));
  solid->SetScale(2);  // now covers 0..8
  EXPECT_TRUE(IsIntersect(solid, beside, 0));
  EXPECT_FALSE(IsIntersect(solid, clear, 0));

  // A quarter turn about its top-left corner swings it onto the object at
  // its left.
  solid->SetScale(1);
  CGameObjectBase* left = Object("left", 0, -4, 0);
  EXPECT_FALSE(IsIntersect(solid, left, 0));
  solid->SetAngle(static_cast<float>(kPi / 2));
  EXPECT_TRUE(IsIntersect(solid, left, 0));
  EXPECT_TRUE(IsIntersect(left, solid, 0));

  // Flipped, a frame still reads its own rectangle of the atlas: the clear
  // one stays clear, and the solid one at the atlas's left edge stays solid
  // above a threshold the half-transparent column next to it does not pass.
  clear->GetAnimation()->SetFlip(true, false);
  clear->SetXY(0, 0);
  solid->SetAngle(0);
  kernel.locks = kernel.unlocks = 0;
  EXPECT_FALSE(IsIntersect(clear, solid, 0));
  EXPECT_EQ(kernel.locks, kernel.unlocks);
  CGameObjectBase* flipped = Object("flipped", 0, 0, 0);
  for (bool vertically : {false, true}) {
    flipped->GetAnimation()->SetFlip(true, vertically);
    EXPECT_TRUE(IsIntersect(flipped, solid, 0x80)) << vertically;
    EXPECT_TRUE(IsIntersect(solid, flipped, 0x80)) << vertically;
  }
}

TEST_F(IsIntersectTest, TexturesThatCannotBeLockedNeverOverlap) {
  const TextureHandle compressed = kernel.AddTexture(4, 4);  // no texels kept: its lock fails
  CGameObjectBase* solid = Object("solid", 0, 0, 0);
  CGameObjectBase* opaque = MakeObject("opaque", FrameOf(compressed, 0, 0, 4, 4, 0, 0));
  EXPECT_FALSE(IsIntersect(solid, opaque, 0));
  EXPECT_FALSE(IsIntersect(opaque, solid, 0));
  EXPECT_EQ(kernel.locks, kernel.unlocks);
  EXPECT_FALSE(IsIntersect(solid, nullptr, 0));

  // A frame reaching past the atlas's bottom right has only the texels
  // inside it: the half-transparent column's lowest two.
  CGameObjectBase* past = MakeObject("past", FrameOf(atlas, 4, 2, 4, 4, 0, 0));
  EXPECT_TRUE(IsIntersect(past, solid, 0));
  EXPECT_FALSE(IsIntersect(past, solid, 0x80));
  EXPECT_EQ(kernel.locks, kernel.unlocks);
}

}  // namespace
}  // namespace gameobject_test
