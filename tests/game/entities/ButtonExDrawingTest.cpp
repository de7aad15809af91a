// What a button drawn from animations leaves on a real (offscreen) frame
// buffer in each state.
#include <fstream>

#include "Kestrum/Engine/CAnimation.h"
#include "platform/GameLog.h"
#include "port/testing/ImageFixtures.h"
#include "src/Entities/CButtonEntityEx.h"
#include "tests/hge/graphics/GraphicsFixture.h"

namespace {

using graphics_test::Device;
using graphics_test::PixelIs;
using Kestrum::CAnimation;

// Draws on a real GL device and reads back the pixels. Every test shares a 12 × 4 PNG that holds
// three 4 × 4 frames.
class ButtonExDrawingTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start(Device::Gl)) << kernel->GetErrorText();
    GameLog::Instance().SetFolder(folder);
    // Three 4 × 4 frames side by side: red, green, blue.
    std::vector<uint32_t> argb(12 * 4);
    // Pixels are row-major and 12 wide: for example i = 17 gives column 5, which is green, and i =
    // 20 gives column 8, which is blue.
    for (size_t i = 0; i < argb.size(); ++i) {
      const size_t column = i % 12;
      argb[i] = column < 4 ? 0xFFFF0000 : column < 8 ? 0xFF00FF00 : 0xFF0000FF;
    }
    const std::vector<uint8_t> png = port::testing::PngBytes(12, 4, argb);
    std::ofstream(folder + "cells.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    port::os::paths::ForgetListings();
  }
  // Drops the cached textures after each test.
  void TearDown() override { Kestrum::CResourceManager::GetInstance().Clear(); }

  std::unique_ptr<CAnimation> Animation(int frame) {
    // Three frames in one row starting at (0, 0), each 4 × 4. The hot spot (2, 2) centres a frame
    // on the entity's position, so at (10, 10) it covers pixels 8 to 11.
    auto animation = std::make_unique<CAnimation>(Kestrum::CResourceManager::GetInstance().GetTexture(folder + "cells.png"),
                                                  3, 1, 0, 0, 4, 4);
    animation->SetHotSpot(2, 2);
    animation->SetFrame(frame);
    return animation;
  }
  // A frame cleared to opaque black, then the button alone, read back.
  port::gfx::Pixels Frame(CButtonEntityEx& button) {
    EXPECT_TRUE(kernel->Gfx_BeginScene());
    kernel->ClearScreen(0xFF000000);
    button.Render();
    kernel->EndScene();
    return Read();
  }
};

TEST_F(ButtonExDrawingTest, EachStateShowsItsAnimationsCurrentFrame) {
  const auto up = Animation(0), over = Animation(1), down = Animation(2);
  CButtonEntityEx button(up.get(), over.get(), down.get(), "ex", nullptr);
  button.SetXY(10, 10);
  button.SetMouseOverScale(2);
  EXPECT_TRUE(PixelIs(Frame(button), 10, 10, 0xFFFF0000));
  button.OnMouseOver(true);
  port::gfx::Pixels hovered = Frame(button);
  EXPECT_TRUE(PixelIs(hovered, 10, 10, 0xFF00FF00));
  // With the hot spot at 2, an unscaled frame reaches only to pixel 11, so (12, 12) stays black. A
  // scale of 2 would reach to 13.
  EXPECT_TRUE(PixelIs(hovered, 12, 12, 0xFF000000));  // 4 × 4: no mouse-over scale
  over->SetFrame(0);  // the script's animation moved on
  EXPECT_TRUE(PixelIs(Frame(button), 10, 10, 0xFFFF0000));
  button.SetPressed(true);
  EXPECT_TRUE(PixelIs(Frame(button), 10, 10, 0xFF0000FF));
  button.SetPressed(false);
  button.SetEnabled(false);  // the down animation, tinted darker, hovered or not
  // The final argument is a tolerance of 2 per channel around the darkened blue.
  EXPECT_TRUE(PixelIs(Frame(button), 10, 10, 0xFF0000A5, 2));
  button.OnMouseOver(false);
  EXPECT_TRUE(PixelIs(Frame(button), 10, 10, 0xFF0000A5, 2));
  // The down animation's own colour stays white: the disabled tint changes only the drawing.
  EXPECT_EQ(down->GetColor(0), 0xFFFFFFFFu);
}

}  // namespace
