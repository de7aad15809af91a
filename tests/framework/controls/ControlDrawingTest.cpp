// What the slider and the check box leave on the screen, read back from a
// real (offscreen) frame buffer.
#include <fstream>

#include "Kestrum/Engine/CCheckBox.h"
#include "Kestrum/Engine/CSlider.h"
#include "platform/GameLog.h"
#include "port/testing/ImageFixtures.h"
#include "tests/hge/graphics/GraphicsFixture.h"

namespace {

using graphics_test::Device;
using graphics_test::PixelIs;

constexpr uint32_t kBackground = 0xFF000000;

class ControlDrawingTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start(Device::Gl)) << kernel->GetErrorText();
    GameLog::Instance().SetFolder(folder);
    WritePng("white.png", 32, 24, 0xFFFFFFFF);
    WritePng("strip.png", 40, 4, 0xFFFFFFFF);
  }

  void WritePng(const std::string& name, int width, int height, uint32_t argb) {
    const std::vector<uint8_t> png =
        port::testing::PngBytes(width, height, std::vector<uint32_t>(size_t(width * height), argb));
    std::ofstream(folder + name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    port::os::paths::ForgetListings();
  }

  template <class Draw>
  port::gfx::Pixels Frame(Draw draw) {
    EXPECT_TRUE(kernel->Gfx_BeginScene());
    kernel->ClearScreen(kBackground);
    draw();
    kernel->EndScene();
    return Read();
  }
  // Columns of row y that are not the background.
  static int PaintedColumns(const port::gfx::Pixels& pixels, int y) {
    int count = 0;
    for (int x = 0; x < pixels.width; ++x) count += pixels.At(x, y) != kBackground;
    return count;
  }
};

// The fill is cut at the knob's centre: at value 0 it shows the first half
// knob of the track, and a knob under two points wide shows nothing.
TEST_F(ControlDrawingTest, TheSliderFillEndsAtTheKnob) {
  Kestrum::CSlider slider;
  slider.SetRect(2, 2, 20, 8);
  slider.SetFillTexture("white.png");
  struct Case {
    int knob;
    float value;
    int columns;
  } const cases[] = {{4, 0, 2}, {4, 0.5f, 10}, {4, 1, 18}, {5, 0, 2}, {1, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    slider.SetKnobSize(c.knob);
    slider.SetValue(c.value);
    const port::gfx::Pixels pixels = Frame([&] { slider.Render(); });
    EXPECT_EQ(PaintedColumns(pixels, 5), c.columns) << c.knob << " " << c.value;
    EXPECT_EQ(PaintedColumns(pixels, 1), 0);
    if (c.columns > 0) {
      EXPECT_TRUE(PixelIs(pixels, 2, 5, 0xFFFFFFFF));
    }
  }
  // The clip ends with the slider.
  const TexturedQuad all = Quad(0, 0, 32, 24, 0xFFFFFFFF);
  EXPECT_EQ(PaintedColumns(Frame([&] {
              slider.Render();
              kernel->DrawQuad(&all);
            }),
                           20),
            32);
}

TEST_F(ControlDrawingTest, TheSliderNumbersFollowTheValueAndFadeWithIt) {
  Kestrum::CSlider slider;
  slider.SetRect(0, 0, 32, 24);
  slider.SetKnobSize(0);
  slider.SetNumbersTexture("strip.png", 4, 4);
  ASSERT_NE(slider.GetNumbersAnimation(), nullptr);
  EXPECT_EQ(slider.GetNumbersAnimation()->GetFrames(), 10);
  slider.SetValue(0.5f);
  slider.SetOpacity(0.5f);
  const port::gfx::Pixels pixels = Frame([&] { slider.Render(); });
  EXPECT_EQ(slider.GetNumbersAnimation()->GetFrame(), 5);
  EXPECT_TRUE(PixelIs(pixels, 16, 12, 0xFF7F7F7F, 2));  // a 4 x 4 frame at the knob, half faded
  EXPECT_EQ(PaintedColumns(pixels, 12), 4);
  EXPECT_EQ(slider.GetNumbersAnimation()->GetColor(0), 0xFFFFFFFFu);
}

// Only the checked image fades; a checked box without one shows the other.
TEST_F(ControlDrawingTest, CheckBoxImagesByState) {
  WritePng("red.png", 2, 2, 0xFFFF0000);
  Kestrum::CCheckBox box;
  box.SetRect(4, 4, 8, 8);
  box.SetOpacity(0.5f);
  box.SetOffTexture("red.png");
  EXPECT_TRUE(PixelIs(Frame([&] { box.Render(); }), 6, 6, 0xFFFF0000));
  box.SetState(1);
  EXPECT_TRUE(PixelIs(Frame([&] { box.Render(); }), 6, 6, 0xFFFF0000));  // no on image yet
  box.SetOnTexture("white.png");
  const port::gfx::Pixels pixels = Frame([&] { box.Render(); });
  EXPECT_TRUE(PixelIs(pixels, 6, 6, 0xFF7F7F7F, 2));
  EXPECT_TRUE(PixelIs(pixels, 11, 11, 0xFF7F7F7F, 2));
  EXPECT_TRUE(PixelIs(pixels, 12, 12, kBackground));
  box.SetState(0);
  EXPECT_TRUE(PixelIs(Frame([&] { box.Render(); }), 11, 11, 0xFFFF0000));
}

}  // namespace
