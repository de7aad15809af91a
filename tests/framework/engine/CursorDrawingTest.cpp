// What a rendered frame holds on the recording device: the whole screen
// cleared to opaque black, then the cursors.
#include <cmath>

#include "hge/hgeAnimation.h"
#include "port/testing/ImageFixtures.h"
#include "resources/ResourceScriptManager.h"
#include "tests/framework/engine/EngineFixture.h"

namespace engine_test {
namespace {

using Kestrum::CCursor;

// A drawn quad: its top-left corner and its width, in logical points.
struct DrawnQuad {
  float x, y, width;
};

class CursorDrawingTest : public EngineTest {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> png = port::testing::PngBytes(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    WriteFile(appFolder + "cursor.png", std::string(png.begin(), png.end()));
    WriteFile(appFolder + "main.res",
              "Texture \"cursorTexture\" { filename = \"cursor.png\" }\n"
              "Sprite \"Cursor\" { texture = \"cursorTexture\" rect = 0, 0, 8, 8 }\n"
              "Animation \"CursorDefault\" { texture = \"cursorTexture\" rect = 0, 0, 8, 8 "
              "frames = 1 fps = 1 }\n");
    ShipIni("[SYSTEM]\nWindowed=1\n");
    Configure(app);
    app.mResourceFile = "main.res";
    ASSERT_TRUE(app.Init());
    animation = app.GetResourceManager()->GetAnimation("CursorDefault");
    ASSERT_NE(animation, nullptr);
    app.mMouseX = 100.0f;
    app.mMouseY = 50.0f;
  }

  // Renders one frame through the kernel's render callback; the quads drawn.
  std::vector<DrawnQuad> RenderFrame() {
    port::gfx::fake::RecordingDevice* device = graphics.lastDevice();
    const size_t drawsBefore = device->draws().size();
    const size_t clearsBefore = device->clears().size();
    ZOLTFramework::CEngine::RenderFunc();
    EXPECT_EQ(device->clears().size(), clearsBefore + 1);
    if (device->clears().size() > clearsBefore) {
      EXPECT_EQ(device->clears().back().colour, 0xFF000000u);
    }
    std::vector<DrawnQuad> quads;
    for (size_t d = drawsBefore; d < device->draws().size(); ++d) {
      const auto& v = device->draws()[d].vertices;
      for (size_t q = 0; q + 3 < v.size(); q += 4) {
        const float left = std::min(v[q].x, v[q + 3].x), right = std::max(v[q + 1].x, v[q + 2].x);
        quads.push_back(DrawnQuad{left, std::min(v[q].y, v[q + 1].y), right - left});
      }
    }
    return quads;
  }

  TestApp app;
  hgeAnimation* animation = nullptr;
};

void ExpectQuad(const DrawnQuad& quad, float x, float y, float width) {
  EXPECT_NEAR(quad.x, x, 1.0f);
  EXPECT_NEAR(quad.y, y, 1.0f);
  EXPECT_NEAR(quad.width, width, 0.01f);
}

// The resource script's "Cursor" sprite is the kernel's cursor: drawn only
// while the system cursor is hidden, the mouse is over the window and the
// engine allows it.
TEST_F(CursorDrawingTest, TheCursorSpriteNeedsAHiddenSystemCursorAndTheMouseOverTheWindow) {
  struct Case {
    bool hideCursor, mouseOver, drawCursor, drawn;
  };
  const Case cases[] = {{true, true, true, true},
                        {false, true, true, false},
                        {true, false, true, false},
                        {true, true, false, false}};
  app.mTrackMouseNotOverWindow = false;
  for (const Case& c : cases) {
    Kernel()->SetBoolState(HideCursor, c.hideCursor);
    Kernel()->mMouseOver = c.mouseOver;
    app.mDrawCursor = c.drawCursor;
    const std::vector<DrawnQuad> quads = RenderFrame();
    ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u)
        << c.hideCursor << " " << c.mouseOver << " " << c.drawCursor;
    if (c.drawn) ExpectQuad(quads[0], 100.0f, 50.0f, 8.0f);
  }
}

// The application's cursor: its animation at the mouse in mode 1, small and
// beside the arrow in mode 4 when the cursor asks for it, nothing otherwise,
// and nothing while the window is out of focus.
TEST_F(CursorDrawingTest, TheApplicationDrawsItsCursorByMode) {
  struct Case {
    int mode;
    bool beside;
    bool focused;
    int quads;
    float x, y, width;
  };
  const Case cases[] = {
      {1, false, true, 1, 100.0f, 50.0f, 8.0f}, {4, true, true, 1, 120.0f, 65.0f, 5.6f},
      {4, false, true, 0},                      {0, true, true, 0},
      {2, true, true, 0},                       {3, true, true, 0},
      {1, false, false, 0},
  };
  app.mDrawCursor = false;  // the kernel's own cursor sprite stays out
  auto cursor = std::make_shared<CCursor>("CursorDefault", animation);
  app.SetCursor(cursor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    app.SetCursorMode(c.mode);
    cursor->mDrawBeside = c.beside;
    app.mCustomCursorShown = c.focused;
    const std::vector<DrawnQuad> quads = RenderFrame();
    ASSERT_EQ(static_cast<int>(quads.size()), c.quads);
    if (c.quads) ExpectQuad(quads[0], c.x, c.y, c.width);
  }
  // A cursor without an animation draws nothing.
  app.SetCursor(std::make_shared<CCursor>("CursorActive", nullptr));
  app.SetCursorMode(1);
  app.mCustomCursorShown = true;
  EXPECT_TRUE(RenderFrame().empty());
}

}  // namespace
}  // namespace engine_test
