// Clip rectangles, checked by reading back what a full-screen quad left on
// the screen.
#include <cmath>
#include <limits>

#include "Kestrum/Engine/CRenderClipper.h"
#include "tests/hge/draw/RecordingHGE.h"
#include "tests/hge/graphics/GraphicsFixture.h"

namespace {

using graphics_test::Device;
using Kestrum::CRenderClipper;

constexpr uint32_t kBackground = 0xFF000000;
constexpr uint32_t kPaint = 0xFFFFFFFF;
constexpr float kHuge = std::numeric_limits<float>::infinity();  // math.huge

struct Box {
  int x, y, width, height;  // 0 x 0: nothing painted
  bool operator==(const Box& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

class RenderClipperTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Start(Device::Gl)) << kernel->GetErrorText(); }

  // One frame in which `draw` runs; the box around the painted pixels.
  template <class Draw>
  Box Painted(Draw draw) {
    EXPECT_TRUE(kernel->Gfx_BeginScene());
    kernel->ClearScreen(kBackground);
    draw();
    kernel->EndScene();
    const port::gfx::Pixels pixels = Read();
    int x0 = pixels.width, y0 = pixels.height, x1 = -1, y1 = -1;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) {
        if (pixels.At(x, y) != kPaint) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    return x1 < 0 ? Box{0, 0, 0, 0} : Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  void PaintAll() {
    const TexturedQuad all = Quad(0, 0, 32, 24, kPaint);
    kernel->DrawQuad(&all);
  }
  Box Clipped(const CRenderClipper& clipper) {
    return Painted([&] {
      clipper.BeginClipping();
      PaintAll();
      clipper.EndClipping();
    });
  }
};

TEST_F(RenderClipperTest, DrawingStaysInsideTheTruncatedRectangle) {
  struct Case {
    float x, y, width, height;
    Box expected;
  } const cases[] = {
      {2, 3, 10.7f, 5.2f, {2, 3, 10, 5}},
      {-1.9f, -0.5f, 5.9f, 4.4f, {0, 0, 4, 4}},  // -1 and 0: the part on screen
      {20, 10, 100, 100, {20, 10, 12, 14}},
      {5, 5, 0.5f, 10, {0, 0, 0, 0}},  // under a point wide: nothing, not the whole screen
      {5, 5, 10, 0.9f, {0, 0, 0, 0}},
      {5, 5, -3, 10, {0, 0, 0, 0}},
      // Far off screen: nothing, and no overflow on the way to the kernel.
      {3e9f, 0, 10, 10, {0, 0, 0, 0}},
      {-2.2e9f, 0, 10, 10, {0, 0, 0, 0}},
      {0, -3e38f, 10, 10, {0, 0, 0, 0}},
      // Reaching far beyond the screen: the screen is covered.
      {0, 0, kHuge, kHuge, {0, 0, 32, 24}},
      {-2.2e9f, -2.2e9f, 4.4e9f, 4.4e9f, {0, 0, 32, 24}},
      {-2.2e9f, 3, kHuge, 5, {0, 3, 32, 5}},
  };
  for (const Case& c : cases) {
    CRenderClipper clipper;
    clipper.SetClippingRect(c.x, c.y, c.width, c.height);
    EXPECT_EQ(Clipped(clipper), c.expected) << c.x << ", " << c.y << ", " << c.width << ", " << c.height;
    // What comes after the clipped drawing has the whole screen again.
    EXPECT_EQ(Painted([&] { PaintAll(); }), (Box{0, 0, 32, 24}));
  }
}

TEST_F(RenderClipperTest, OnOffAssignAndNoNesting) {
  CRenderClipper outer, inner, off;
  EXPECT_EQ(Clipped(outer), (Box{0, 0, 32, 24}));  // never set: no clipping

  outer.SetClippingRect(4, 4, 10, 10);
  outer.SetVisibleRect(7, 8);
  outer.ResetClippingRect();
  EXPECT_FALSE(outer.IsClipping());
  EXPECT_EQ(Clipped(outer), (Box{0, 0, 32, 24}));

  // Taking over a disabled clipper disables this one and copies its rect.
  inner.SetClippingRect(1, 1, 2, 2);
  inner.AssignClippingRect(outer);
  EXPECT_FALSE(inner.IsClipping());
  const hgeRect rect = inner.GetClippingRect();
  EXPECT_EQ((Box{int(rect.x1), int(rect.y1), int(rect.x2), int(rect.y2)}), (Box{4, 4, 14, 14}));
  EXPECT_EQ(inner.GetVisibleWidth(), -1.0f);
  off.AssignClippingRect(inner);
  EXPECT_FALSE(off.IsClipping());

  // The inner clip ends with the whole screen for the rest of the outer one.
  outer.SetClippingRect(4, 4, 10, 10);
  inner.SetClippingRect(20, 20, 2, 2);
  const Box box = Painted([&] {
    outer.BeginClipping();
    inner.BeginClipping();
    inner.EndClipping();
    PaintAll();
    outer.EndClipping();
  });
  EXPECT_EQ(box, (Box{0, 0, 32, 24}));
}

// Cut to the kernel's integers, a rectangle far off screen stays on its side
// of the screen, and one whose corner is not a number starts at 0.
TEST(RenderClipperNumbers, RectanglesFarOffScreenStayOnTheirSide) {
  drawtest::RecordingHGE kernel;
  struct Case {
    float x, y;
    int sideX, sideY;  // the sign the kernel gets
  } const cases[] = {{3e9f, -3e9f, 1, -1}, {-3e9f, 3e9f, -1, 1}, {NAN, NAN, 0, 0}};
  for (const Case& c : cases) {
    CRenderClipper clipper;
    clipper.SetClippingRect(c.x, c.y, 10, 10);
    kernel.clipCalls.clear();
    clipper.BeginClipping();
    ASSERT_EQ(kernel.clipCalls.size(), 1u);
    const drawtest::RecordedClip& clip = kernel.clipCalls[0];
    EXPECT_EQ((clip.x > 0) - (clip.x < 0), c.sideX) << c.x << " gave " << clip.x;
    EXPECT_EQ((clip.y > 0) - (clip.y < 0), c.sideY) << c.y << " gave " << clip.y;
  }
}

}  // namespace
