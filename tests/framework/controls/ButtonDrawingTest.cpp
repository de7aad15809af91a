// The image a button shows in each state, read back from a real
// (offscreen) frame buffer.
#include "Kestrum/Engine/CButtonEntity.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"
#include "port/testing/ImageFixtures.h"
#include "tests/hge/graphics/GraphicsFixture.h"

namespace {

using graphics_test::Device;
using graphics_test::PixelIs;
using Kestrum::CButtonEntity;

class ButtonDrawingTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start(Device::Gl)) << kernel->GetErrorText();
    GameLog::Instance().SetFolder(folder);
  }
  // A 4 × 4 image of one colour, hot spot at its centre.
  hgeSprite Image(uint32_t argb) {
    const std::vector<uint8_t> png = port::testing::PngBytes(4, 4, std::vector<uint32_t>(16, argb));
    const TextureHandle texture =
        kernel->LoadTexture(reinterpret_cast<const char*>(png.data()), static_cast<uint32_t>(png.size()));
    hgeSprite sprite(texture, 0, 0, 4, 4);
    sprite.SetHotSpot(2, 2);
    return sprite;
  }
  port::gfx::Pixels Frame(CButtonEntity& button) {
    EXPECT_TRUE(kernel->Gfx_BeginScene());
    kernel->ClearScreen(0xFF000000);
    button.Render();
    kernel->EndScene();
    return Read();
  }
};

TEST_F(ButtonDrawingTest, EachStateShowsItsImage) {
  const hgeSprite up = Image(0xFFFF0000), over = Image(0xFF00FF00), down = Image(0xFF0000FF);
  CButtonEntity button(&up, &over, &down, "ok", nullptr);
  button.SetXY(10, 10);
  EXPECT_TRUE(PixelIs(Frame(button), 10, 10, 0xFFFF0000));
  button.OnMouseOver(true);
  button.SetMouseOverScale(2);
  const port::gfx::Pixels hovered = Frame(button);
  EXPECT_TRUE(PixelIs(hovered, 10, 10, 0xFF00FF00));
  EXPECT_TRUE(PixelIs(hovered, 13, 13, 0xFF00FF00));  // drawn 8 × 8 around the position
  EXPECT_TRUE(PixelIs(hovered, 14, 14, 0xFF000000));
  button.SetPressed(true);
  EXPECT_TRUE(PixelIs(Frame(button), 10, 10, 0xFF0000FF));
  button.SetPressed(false);
  button.SetEnabled(false);  // the down image, tinted darker
  EXPECT_TRUE(PixelIs(Frame(button), 10, 10, 0xFF0000A5, 2));
  EXPECT_EQ(button.GetSpriteDown()->GetColor(0), 0xFFFFFFFFu);

  // Without all three images nothing is drawn.
  button.SetSpriteOver(static_cast<const hgeSprite*>(nullptr));
  EXPECT_TRUE(PixelIs(Frame(button), 10, 10, 0xFF000000));
}

}  // namespace
