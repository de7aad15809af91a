// Pixel hit tests over textures made in memory, read through the kernel's
// one-texel locks.
#include "Kestrum/Engine/PixelHitTest.h"

#include <cmath>

#include "hge/hgeAnimation.h"
#include "port/testing/ImageFixtures.h"
#include "tests/hge/graphics/GraphicsFixture.h"

namespace {

using graphics_test::Device;
using Kestrum::HitTestSpritePixel;
using Kestrum::HitTestSpritePixelByRect;
using Kestrum::IsSpritePixelOpaque;
using Kestrum::IsTexturePixelOpaque;
using ZOLTFramework::CEntity;

constexpr float kPi = 3.14159265f;

// 5 x 3 texels; the number is the alpha.
const uint32_t kAlphas[] = {
    0x00, 0x01, 0x80, 0xFF, 0x00,  //
    0x00, 0x00, 0x00, 0x00, 0xFF,  //
    0xFF, 0x00, 0x00, 0x00, 0x00,
};

class PixelHitTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText(); }

  // A texture loaded from image bytes in memory, so it knows its image size.
  TextureHandle Load(int width, int height, const uint32_t* alphas) {
    std::vector<uint32_t> argb;
    for (int i = 0; i < width * height; ++i) argb.push_back(alphas[i] << 24 | 0xFFFFFF);
    const std::vector<uint8_t> png = port::testing::PngBytes(width, height, argb);
    const TextureHandle texture =
        kernel->LoadTexture(reinterpret_cast<const char*>(png.data()), static_cast<uint32_t>(png.size()));
    EXPECT_NE(texture, 0u);
    return texture;
  }
};

struct Probe {
  float x, y;
  bool hit;
};

TEST_F(PixelHitTest, ScreenPointsOnOpaqueTexelsHit) {
  const TextureHandle texture = Load(5, 3, kAlphas);
  hgeSprite sprite(texture, 0, 0, 5, 3);
  CEntity entity;
  entity.SetXY(100, 100);

  const Probe plain[] = {
      {101.5f, 100.5f, true},   // alpha 1
      {100.5f, 100.5f, false},  // alpha 0
      {102.5f, 100.9f, true},   // alpha 0x80
      {104.5f, 101.5f, true},   {105.0f, 101.5f, false},  // right edge
      {100.0f, 102.0f, true},   {99.5f, 102.0f, false},   // left edge, and just outside it
      {103.5f, 103.0f, false},  // bottom edge
  };
  for (const Probe& p : plain) {
    EXPECT_EQ(HitTestSpritePixel(entity, sprite, hgeVector(p.x, p.y)), p.hit) << p.x << ", " << p.y;
    EXPECT_EQ(HitTestSpritePixelByRect(entity, sprite, hgeVector(p.x, p.y)), p.hit) << p.x << ", " << p.y;
  }

  // Scaled by 2 around a hot spot at the centre of texel (2, 1).
  sprite.SetHotSpot(2.5f, 1.5f);
  entity.SetScale(2);
  const Probe scaled[] = {{100, 98, true}, {100, 100, false}, {105, 102, false}, {104.5f, 100, true}, {96, 98, false}};
  for (const Probe& p : scaled)
    EXPECT_EQ(HitTestSpritePixel(entity, sprite, hgeVector(p.x, p.y)), p.hit) << "scaled " << p.x << ", " << p.y;

  // A quarter turn: a point to the right of the entity lies above the hot
  // spot in the sprite's frame.
  entity.SetScale(1);
  entity.SetAngle(kPi / 2);
  const Probe turned[] = {{101, 100, true}, {100, 99, false}, {100, 101, false}, {99, 100, false}, {101, 101, true}};
  for (const Probe& p : turned)
    EXPECT_EQ(HitTestSpritePixel(entity, sprite, hgeVector(p.x, p.y)), p.hit) << "turned " << p.x << ", " << p.y;

  // No screen size on either axis: never hit.
  entity.SetAngle(0);
  entity.SetScaleX(0);
  EXPECT_FALSE(HitTestSpritePixel(entity, sprite, hgeVector(100, 99)));
  entity.SetScaleX(1);
  entity.SetScaleY(0);
  EXPECT_FALSE(HitTestSpritePixel(entity, sprite, hgeVector(100, 99)));
}

// A mirrored sprite is hit where its mirrored image is opaque.
TEST_F(PixelHitTest, FlippedSpritesAreHitOnTheirMirroredImage) {
  const TextureHandle texture = Load(5, 3, kAlphas);
  hgeSprite sprite(texture, 0, 0, 5, 3);
  CEntity entity;
  entity.SetXY(100, 100);
  sprite.SetFlip(true, false);
  const Probe flippedX[] = {{100.5f, 100.5f, false}, {101.5f, 100.5f, true},  {103.5f, 100.5f, true},
                            {104.5f, 100.5f, false}, {100.5f, 101.5f, true}, {104.5f, 102.5f, true}};
  for (const Probe& p : flippedX) {
    EXPECT_EQ(HitTestSpritePixel(entity, sprite, hgeVector(p.x, p.y)), p.hit) << "x " << p.x << ", " << p.y;
    EXPECT_EQ(IsSpritePixelOpaque(sprite, p.x - 100, p.y - 100), p.hit) << "x " << p.x << ", " << p.y;
  }
  sprite.SetFlip(false, true);
  const Probe flippedY[] = {{100.5f, 100.5f, true}, {100.5f, 102.5f, false}, {101.5f, 102.5f, true}};
  for (const Probe& p : flippedY)
    EXPECT_EQ(HitTestSpritePixel(entity, sprite, hgeVector(p.x, p.y)), p.hit) << "y " << p.x << ", " << p.y;
}

TEST_F(PixelHitTest, SpriteTexelsRelativeToTheHotSpot) {
  const TextureHandle texture = Load(5, 3, kAlphas);
  hgeSprite sprite(texture, 1, 0, 4, 3);  // the rectangle starts at column 1
  const Probe probes[] = {{0, 0, true},  {1, 0, true},   {3, 1, true},   {2, 1, false},
                          {4, 0, false}, {-0.5f, 0, false}, {0, 3, false}, {0.5f, 2.5f, false}};
  for (const Probe& p : probes) EXPECT_EQ(IsSpritePixelOpaque(sprite, p.x, p.y), p.hit) << p.x << ", " << p.y;
  sprite.SetHotSpot(2, 1);
  EXPECT_TRUE(IsSpritePixelOpaque(sprite, 1, 0));
  EXPECT_FALSE(IsSpritePixelOpaque(sprite, 0, 0));

  // The texel point wraps around the texture's image size.
  EXPECT_TRUE(IsTexturePixelOpaque(sprite, hgeVector(6, 3)));
  EXPECT_TRUE(IsTexturePixelOpaque(sprite, hgeVector(-1, 1)));
  EXPECT_FALSE(IsTexturePixelOpaque(sprite, hgeVector(5, 0)));
}

// An animation is tested on the frame its quad shows.
TEST_F(PixelHitTest, AnimationsAreTestedOnTheirCurrentFrame) {
  // Three 2 x 2 frames side by side; only the last has an opaque texel.
  const uint32_t alphas[] = {0, 0, 0, 0, 0xFF, 0,  //
                             0, 0, 0, 0, 0, 0};
  const TextureHandle texture = Load(6, 2, alphas);
  hgeAnimation animation(texture, 3, 1, 0, 0, 2, 2);
  CEntity entity;
  EXPECT_FALSE(HitTestSpritePixel(entity, animation, hgeVector(0.5f, 0.5f)));
  animation.SetFrame(2);
  EXPECT_TRUE(HitTestSpritePixel(entity, animation, hgeVector(0.5f, 0.5f)));
  EXPECT_FALSE(HitTestSpritePixel(entity, animation, hgeVector(1.5f, 0.5f)));
}

// Sprites without texels to read miss without reading anything.
TEST_F(PixelHitTest, TexturesWithoutTexelsNeverHit) {
  CEntity entity;
  hgeSprite none(0, 0, 0, 4, 4);
  EXPECT_FALSE(HitTestSpritePixel(entity, none, hgeVector(1, 1)));
  EXPECT_FALSE(IsSpritePixelOpaque(none, 1, 1));
  EXPECT_FALSE(IsTexturePixelOpaque(none, hgeVector(1, 1)));

  // A texture made empty has no image size.
  hgeSprite blank(SolidTexture(4, 4, 0xFFFFFFFF), 0, 0, 4, 4);
  EXPECT_FALSE(IsTexturePixelOpaque(blank, hgeVector(1, 1)));
  EXPECT_FALSE(HitTestSpritePixel(entity, blank, hgeVector(1, 1)));
  EXPECT_TRUE(IsSpritePixelOpaque(blank, 1, 1));
}

TEST(CountLines, OnePlusTheLineFeeds) {
  EXPECT_EQ(Kestrum::CountLines(""), 1);
  EXPECT_EQ(Kestrum::CountLines("a\nb\n"), 3);
  EXPECT_EQ(Kestrum::CountLines("\r\n\n"), 3);
}

}  // namespace
