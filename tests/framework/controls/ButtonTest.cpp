// Buttons driven by mouse events through the kernel's input queue, hit by
// the opaque half of their image, reporting to a listener and to scripts.
#include "Kestrum/Engine/CButtonEntity.h"
#include "Kestrum/Engine/CTextEntity.h"
#include "hge/hgeSprite.h"
#include "port/testing/ImageFixtures.h"
#include "tests/framework/controls/ControlTestSupport.h"

namespace control_test {
namespace {

using Kestrum::CButtonEntity;

class RecordingButtonListener : public ZOLTFramework::CButtonListener {
 public:
  explicit RecordingButtonListener(std::vector<std::string>& journal) : mJournal(journal) {}
  void ButtonPress(const std::string& name) override { mJournal.push_back("press " + name); }
  void ButtonDepress(const std::string& name) override { mJournal.push_back("depress " + name); }
  void ButtonMouseEnter(const std::string& name) override { mJournal.push_back("enter " + name); }
  void ButtonMouseLeave(const std::string& name) override { mJournal.push_back("leave " + name); }

 private:
  std::vector<std::string>& mJournal;
};

class ButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // 20 × 20: the left half opaque, the right half transparent.
    std::vector<uint32_t> argb(400);
    for (int i = 0; i < 400; ++i) argb[i] = (i % 20) < 10 ? 0xFFFFFFFF : 0x00FFFFFF;
    const std::vector<uint8_t> png = port::testing::PngBytes(20, 20, argb);
    texture = app->GetHGE()->LoadTexture(reinterpret_cast<const char*>(png.data()), uint32_t(png.size()), false);
    image = std::make_unique<hgeSprite>(texture, 0, 0, 20, 20);
    image->SetHotSpot(10, 10);
    Run("journal = ''\n"
        "function OnEnter() journal = journal .. 'E' end\n"
        "function OnLeave() journal = journal .. 'L' end\n"
        "function Clicked() journal = journal .. 'C' end");
  }
  void TearDown() override {
    app->GetHGE()->FreeTexture(texture);
    ControlTest::TearDown();
  }

  // A joined button centred on (100, 100) with a 40 × 40 rect.
  CButtonEntity* MakeButton(ZOLTFramework::CButtonListener* to) {
    auto* button = new CButtonEntity(image.get(), image.get(), image.get(), "ok", to);
    button->SetRect(0, 0, 40, 40);
    button->SetXY(100, 100);
    button->SetEventHandlerOnEnter("OnEnter");
    button->SetEventHandlerOnLeave("OnLeave");
    button->SetAction("Clicked");
    Frame();
    Take();
    return button;
  }
  void Click() {
    Press();
    Frame();
    Release();
    Frame();
  }

  TextureHandle texture = 0;
  std::unique_ptr<hgeSprite> image;
  RecordingButtonListener listener{journal};
};

TEST_F(ButtonTest, EnterLeavePressAndReleaseOutside) {
  CButtonEntity* button = MakeButton(&listener);
  MoveTo(95, 100);  // opaque
  Frame();
  EXPECT_EQ(Take(), (Lines{"enter ok"}));
  MoveTo(105, 100);  // transparent, inside the rect
  Frame();
  EXPECT_EQ(Take(), (Lines{"leave ok"}));
  EXPECT_FALSE(button->IsMouseOver());

  MoveTo(95, 100);
  Press();
  Frame();
  MoveTo(300, 300);
  Release();
  Frame();
  EXPECT_EQ(Take(), (Lines{"enter ok", "press ok", "leave ok", "depress ok"}));
  EXPECT_FALSE(button->IsPressed());

  MoveTo(95, 100);
  Frame();
  Click();
  EXPECT_EQ(Text("journal"), "ELELEC");
}

TEST_F(ButtonTest, HitTestsByPixelsRectOrBoth) {
  CButtonEntity* button = MakeButton(&listener);
  struct Case {
    bool rectOnly, rectAndTexture;
    float x, y;
    bool hit;
  } const cases[] = {
      {false, false, 105, 100, false},  // transparent
      {false, false, 95, 100, true},
      {true, false, 105, 100, true},   // inside the rect
      {true, false, 119, 100, true},
      {true, false, 121, 100, false},  // outside the rect
      {false, true, 105, 100, true},
  };
  for (const Case& c : cases) {
    button->UseRectTestpointOnly(c.rectOnly);
    button->UseRectAndTextureTestpoint(c.rectAndTexture);
    EXPECT_EQ(button->TestPoint(c.x, c.y), c.hit) << c.rectOnly << c.rectAndTexture << " " << c.x;
  }
  // An opaque pixel outside a small rect still hits with both tests.
  button->SetRect(0, 0, 4, 4);
  button->OnTransformChanged();
  EXPECT_TRUE(button->TestPoint(93, 100));
  button->UseRectAndTextureTestpoint(false);
  button->SetOpacity(0.0005f);
  EXPECT_FALSE(button->TestPoint(95, 100));
}

TEST_F(ButtonTest, DisabledStoppedAndOrphanedButtons) {
  CButtonEntity* button = MakeButton(&listener);
  MoveTo(95, 100);
  Frame();
  button->SetEnabled(false);
  Click();
  EXPECT_EQ(Take(), (Lines{"enter ok", "press ok", "depress ok"}));
  EXPECT_EQ(Text("journal"), "E");  // no action

  button->Stop();
  EXPECT_EQ(Take(), (Lines{"leave ok"}));
  button->Go();
  EXPECT_EQ(Take(), (Lines{"enter ok"}));
  EXPECT_EQ(Text("journal"), "ELE");

  // A listener deleted before its button is not called any more.
  auto* shortLived = new RecordingButtonListener(journal);
  CButtonEntity* orphan = MakeButton(shortLived);
  orphan->SetZ(5);
  delete shortLived;
  EXPECT_EQ(orphan->GetListener(), nullptr);
  MoveTo(300, 300);
  Frame();
  MoveTo(95, 100);
  Click();
  EXPECT_EQ(Text("journal"), "ELELEC");
}

TEST_F(ButtonTest, CaptionFollowsTheButtonsHover) {
  CButtonEntity* button = MakeButton(&listener);
  EXPECT_EQ(button->GetTitle(), "");
  button->SetTitle("Play");
  Kestrum::CTextEntity* caption = button->GetCaption();
  EXPECT_EQ(caption->GetParent(), button);
  EXPECT_EQ(button->GetTitle(), "Play");
  caption->SetColor("FF000000");
  caption->SetHighlightColor("FFFF0000");
  MoveTo(95, 100);
  Frame();  // the caption joins and the button is hovered
  EXPECT_EQ(caption->GetCurrentColor(), 0xFFFF0000u);
  MoveTo(300, 300);
  Frame();
  EXPECT_EQ(caption->GetCurrentColor(), 0xFF000000u);
}

}  // namespace
}  // namespace control_test
