// Buttons drawn from animations, driven by mouse events through the kernel's
// input queue; what each frame drew is read from the recording graphics
// device. The animations have four 8 × 8 frames side by side: the first
// three opaque, the last transparent.
#include <array>
#include <functional>

#include "Kestrum/Engine/CAnimation.h"
#include "port/gfx/fake/RecordingDevice.h"
#include "port/testing/ImageFixtures.h"
#include "src/Entities/CButtonEntityEx.h"
#include "tests/framework/controls/ControlTestSupport.h"

bool BindRenderClipper();
bool RegisterTextEntityBindings();
bool BindButtonEntity();
bool BindButtonEntityEx();

namespace control_test {
namespace {

using Kestrum::CAnimation;
using Quad = std::array<port::gfx::Vertex, 4>;

class ButtonExTest : public ControlTest {
 protected:
  void SetUp() override {
    std::vector<uint32_t> argb(32 * 8);
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = (i % 32) < 24 ? 0xFFFFFFFF : 0x00FFFFFF;
    const std::vector<uint8_t> png = port::testing::PngBytes(32, 8, argb);
    engine_test::WriteFile(appFolder + "cells.png", std::string(png.begin(), png.end()));
    ControlTest::SetUp();
    for (ScriptRegistrars::Binding binding :
         {&BindRenderClipper, &RegisterTextEntityBindings, &BindButtonEntity, &BindButtonEntityEx})
      ScriptRegistrars::Instance().Add(binding);
    texture = Kestrum::CResourceManager::GetInstance().GetTexture(appFolder + "cells.png");
    ASSERT_NE(texture.Get(), 0u);
    for (auto* animation : {&up, &over, &down}) {
      animation->reset(new CAnimation(texture, 4, 1, 0, 0, 8, 8));
      (*animation)->SetHotSpot(4, 4);
    }
    up->SetFrame(0);
    over->SetFrame(1);
    down->SetFrame(2);
    Run("journal = ''\nfunction Clicked() journal = journal .. 'C' end");
  }
  void TearDown() override {
    app.reset();
    up.reset();
    over.reset();
    down.reset();
    texture = Kestrum::TexturePtr();
    Kestrum::CResourceManager::GetInstance().Clear();
    ControlTest::TearDown();
  }

  // One frame of the application, drawn as the main loop draws it after the
  // update (the test's last frame ends the loop before its drawing).
  void Frame() {
    ControlTest::Frame();
    ZOLTFramework::CEngine::RenderFunc();
  }
  // A joined button centred on (100, 100) with a 40 × 40 rect.
  CButtonEntityEx* MakeButton() {
    CButtonEntityEx* button = CreateButtonEx(up.get(), over.get(), down.get(), "ex", nullptr);
    button->SetRect(0, 0, 40, 40);
    button->SetXY(100, 100);
    button->SetAction("Clicked");
    Frame();
    Drawn();
    return button;
  }
  void Click() {
    Press();
    Frame();
    Release();
    Frame();
  }
  // The quads the frames drew since the last call.
  std::vector<Quad> Drawn() {
    const auto& draws = graphics.lastDevice()->draws();
    std::vector<Quad> quads;
    for (size_t i = seen; i < draws.size(); ++i) {
      const auto& v = draws[i].vertices;
      for (size_t at = 0; at + 3 < v.size(); at += 4) quads.push_back({v[at], v[at + 1], v[at + 2], v[at + 3]});
    }
    seen = draws.size();
    return quads;
  }
  // The frame a quad shows, from its left texture coordinate.
  int FrameOf(const Quad& quad) const {
    const float width = static_cast<float>(app->GetHGE()->GetTextureWidth(texture.Get(), false));
    return static_cast<int>(quad[0].tx * width / 8.0f + 0.5f);
  }

  Kestrum::TexturePtr texture;
  std::unique_ptr<CAnimation> up, over, down;
  size_t seen = 0;
};

TEST_F(ButtonExTest, EachStateDrawsTheCurrentFrameOfItsAnimation) {
  CButtonEntityEx* button = MakeButton();
  button->SetMouseOverScale(2);  // not used by these buttons
  struct Step {
    const char* what;
    std::function<void()> act;
    int frame;
    uint32_t color;
  } const steps[] = {
      {"up", [] {}, 0, 0xFFFFFFFF},
      {"over", [&] { MoveTo(98, 100); }, 1, 0xFFFFFFFF},
      // The animation shows a transparent frame now; the hit test still
      // uses the frame shown at construction, so the button stays hovered.
      {"over, advanced", [&] { over->SetFrame(3); }, 3, 0xFFFFFFFF},
      {"pressed", [&] { Press(); }, 2, 0xFFFFFFFF},
      {"released", [&] { Release(); }, 3, 0xFFFFFFFF},
      {"faded", [&] { button->SetOpacity(0.5f); }, 3, 0x7FFFFFFF},
      {"disabled", [&] { button->SetEnabled(false); }, 2, 0x7FA5A5A5},
      {"disabled, left", [&] { MoveTo(300, 300); }, 2, 0x7FA5A5A5},
  };
  for (const Step& step : steps) {
    step.act();
    Frame();
    const std::vector<Quad> quads = Drawn();
    ASSERT_EQ(quads.size(), 1u) << step.what;
    EXPECT_EQ(FrameOf(quads[0]), step.frame) << step.what;
    EXPECT_EQ(quads[0][0].color, step.color) << step.what;
    EXPECT_FLOAT_EQ(quads[0][0].x, 96.0f) << step.what;  // 8 wide around the position
    EXPECT_FLOAT_EQ(quads[0][2].x, 104.0f) << step.what;
  }
  EXPECT_EQ(Text("journal"), "C");
  EXPECT_EQ(down->GetColor(0), 0xFFFFFFFFu);  // put back after drawing
}

TEST_F(ButtonExTest, WithoutTheStatesAnimationNothingIsDrawnButClicksStillCount) {
  CButtonEntityEx* button = MakeButton();
  MoveTo(98, 100);
  Frame();
  EXPECT_EQ(Drawn().size(), 1u);
  button->SetAnimationOver(nullptr);
  Frame();
  EXPECT_TRUE(Drawn().empty());
  Click();
  EXPECT_EQ(Text("journal"), "C");
  EXPECT_EQ(Drawn().size(), 1u);  // the down animation while pressed

  button->SetAnimationUp(nullptr);
  button->SetAnimationDown(nullptr);
  Frame();
  EXPECT_TRUE(Drawn().empty());
}

// The button does not own its animations: one that its owner deletes (a
// game object that goes with its own) is then as none, never drawn from
// freed memory.
TEST_F(ButtonExTest, AnAnimationItsOwnerDeletedIsNoLongerDrawn) {
  CButtonEntityEx* button = MakeButton();
  over.reset();
  MoveTo(98, 100);
  Frame();
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(button->GetAnimationOver(), nullptr);
  MoveTo(0, 0);
  Frame();
  EXPECT_EQ(Drawn().size(), 1u);  // the up animation lives on
}

// Made by scripts, the buttons belong to the manager, and the animations to
// whoever made them.
TEST_F(ButtonExTest, ScriptButtonsAreTheManagers) {
  luabind::globals(State())["up"] = up.get();
  luabind::globals(State())["over"] = over.get();
  Run("b = CreateButtonEx(up, over, up, 'scripted', nil)\n"
      "b:SetAnimationDown(over) b:SetAnimationOver(nil)\n"
      "CButtonEntityEx(up, over, up, 'made', nil)\n"
      "collectgarbage() collectgarbage()");
  EXPECT_EQ(RowsWith("Error", ""), 0);
  auto* scripted = Global<CButtonEntityEx*>("b");
  EXPECT_EQ(scripted->GetAnimationUp(), up.get());
  EXPECT_EQ(scripted->GetAnimationOver(), nullptr);
  EXPECT_EQ(scripted->GetAnimationDown(), over.get());
  Frame();
  std::vector<std::string> names;
  for (ZOLTFramework::CEntity* entity : Manager().GetEntities()) names.push_back(entity->GetName());
  EXPECT_EQ(names, (Lines{"scripted", "made"}));
}

}  // namespace
}  // namespace control_test
