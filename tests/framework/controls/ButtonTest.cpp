// Buttons driven by mouse events through the kernel's input queue, hit by
// the opaque half of their image, reporting to a listener and to scripts.
#include "Kestrum/Engine/CButtonEntity.h"
#include "Kestrum/Engine/CTextEntity.h"
#include "hge/hgeSprite.h"
#include "port/testing/ImageFixtures.h"
#include "resources/ResourceScriptManager.h"
#include "tests/framework/controls/ControlTestSupport.h"

bool BindRenderClipper();
bool RegisterTextEntityBindings();
bool BindButtonEntity();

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
    // 20 × 20: the left half opaque, the right half transparent; also the
    // texture of the resource script's sprite "halfImage".
    std::vector<uint32_t> argb(400);
    for (int i = 0; i < 400; ++i) argb[i] = (i % 20) < 10 ? 0xFFFFFFFF : 0x00FFFFFF;
    const std::vector<uint8_t> png = port::testing::PngBytes(20, 20, argb);
    engine_test::WriteFile(appFolder + "half.png", std::string(png.begin(), png.end()));
    engine_test::WriteFile(appFolder + "buttons.res",
                           "Texture \"half\" { filename = \"half.png\" }\n"
                           "Sprite \"halfImage\" { texture = \"half\" rect = 0, 0, 20, 20 hotspot = 10, 10 }\n");
    resourceFile = "buttons.res";
    ControlTest::SetUp();
    texture = app->GetHGE()->LoadTexture(reinterpret_cast<const char*>(png.data()), uint32_t(png.size()), false);
    image = std::make_unique<hgeSprite>(texture, 0, 0, 20, 20);
    image->SetHotSpot(10, 10);
    for (ScriptRegistrars::Binding binding : {&BindRenderClipper, &RegisterTextEntityBindings, &BindButtonEntity})
      ScriptRegistrars::Instance().Add(binding);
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

  // A caption destroyed on its own goes first; the button forgets it.
  caption->Destroy();
  Frame();
  EXPECT_EQ(button->GetTitle(), "");
  MoveTo(95, 100);
  Frame();
  EXPECT_TRUE(button->IsMouseOver());
  button->SetTitle("Again");
  EXPECT_NE(button->GetCaption(), nullptr);
  EXPECT_EQ(button->GetTitle(), "Again");
}

// A script may take the caption away from its button before destroying it;
// the button then makes a new caption instead of reaching the deleted one.
TEST_F(ButtonTest, ACaptionTakenAwayAndDestroyedIsForgotten) {
  CButtonEntity* button = MakeButton(&listener);
  luabind::globals(State())["button"] = button;
  const char* const ways[] = {
      "c = button:GetCaption() c:Detach() c:Destroy()",
      "other = CreateTextEntityWOLocalization('', '') c = button:GetCaption() c:AttachTo(other) other:Destroy()",
  };
  for (const char* way : ways) {
    button->SetTitle("Play");
    Run(way);
    Frame();  // the caption is deleted
    MoveTo(95, 100);
    Frame();  // the button is hovered
    MoveTo(300, 300);
    Frame();
    EXPECT_EQ(button->GetTitle(), "") << way;
    button->SetTitle("Again");
    EXPECT_EQ(button->GetCaption()->GetParent(), button) << way;
    EXPECT_EQ(button->GetTitle(), "Again") << way;
  }
  // Destroyed where it stands, it is forgotten at once: a title set in the
  // same frame goes on a new caption and stays.
  Run("button:GetCaption():Destroy() button:SetTitle('Late')");
  Frame(2);  // the destroyed caption joins, then is deleted
  EXPECT_EQ(button->GetTitle(), "Late");
  EXPECT_EQ(RowsWith("Error", ""), 0);
}

// At the lowest level a tree allows, the button can take no caption: a title
// is refused with a Warning row and no caption is left behind.
TEST_F(ButtonTest, AButtonThatCanTakeNoChildHasNoCaption) {
  CButtonEntity* button = MakeButton(&listener);
  ZOLTFramework::CEntity* place = nullptr;
  for (int level = 0; level < ZOLTFramework::CEntity::kMaxDepth; ++level) {
    auto* link = new ZOLTFramework::CEntity();
    link->AttachTo(place);
    Manager().RegisterEntity(link);
    place = link;
  }
  ASSERT_TRUE(button->AttachTo(place));
  Frame();
  const std::size_t entities = Manager().GetEntities().size();
  button->SetTitle("Play");
  EXPECT_EQ(RowsWith("Warning", "levels deep"), 1);
  EXPECT_EQ(button->GetCaption(), nullptr);
  EXPECT_EQ(button->GetTitle(), "");
  EXPECT_TRUE(button->GetChildren().empty());
  Frame(2);
  EXPECT_EQ(Manager().GetEntities().size(), entities);
}

// A setter frees the image it replaces, which may be the one the last drawing
// chose; the hit test then goes by the images the button has now: here none
// but the rectangle is left to test.
TEST_F(ButtonTest, AnImageFreedAfterItWasDrawnIsNotHitTested) {
  struct Case {
    const char* state;  // what the last drawing showed
    const char* change;
  } const cases[] = {
      {"over", "button:SetSpriteOver(nil)"},
      {"over", "button:SetSpriteOver('')"},
      {"over", "button:SetSpriteOver('noSuchImage')"},
      {"up", "button:SetSpriteOver(nil) button:SetSpriteUp(nil)"},
      {"down", "button:SetSpriteOver(nil) button:SetSpriteDown('')"},
  };
  for (const Case& c : cases) {
    CButtonEntity* button = MakeButton(&listener);
    const std::string state = c.state;
    MoveTo(state == "over" ? 95 : 300, 100);
    button->SetPressed(state == "down");
    Frame();  // the hover
    ASSERT_TRUE(Kernel()->Gfx_BeginScene());
    button->Render();
    Kernel()->EndScene();
    ASSERT_EQ(button->GetCurrentImage(), state == "over"   ? button->GetSpriteOver()
                                         : state == "up" ? button->GetSpriteUp()
                                                         : button->GetSpriteDown());
    luabind::globals(State())["button"] = button;
    Run(c.change);
    EXPECT_EQ(button->GetCurrentImage(), nullptr) << c.change;
    EXPECT_TRUE(button->TestPoint(105, 100)) << c.change;  // transparent, inside the rect
    MoveTo(105, 100);
    Frame();  // the hover scan tests it too
    button->Destroy();
    Frame();
  }
  EXPECT_EQ(RowsWith("Error", ""), 0);
}

// Scripts name sprite resources; an unknown name leaves that image unset
// with a row, and the button then draws nothing but still takes clicks by
// its rectangle. Buttons made by the script class belong to the manager.
TEST_F(ButtonTest, ScriptButtonsFromSpriteResources) {
  Run("b = CreateButton('halfImage', 'halfImage', 'noSuchImage', 'scripted', nil)\n"
      "b:SetRect(0, 0, 40, 40) b:SetXY(100, 100) b:SetAction('Clicked')\n"
      "b:SetEventHandlerOnEnter('OnEnter') b:SetTitle('Go')\n"
      "title = b:GetTitle() downMissing = tostring(b:GetSpriteDown() == nil)\n"
      "CButtonEntity('halfImage', 'halfImage', 'halfImage', 'made', nil)\n"
      "collectgarbage() collectgarbage()");
  EXPECT_EQ(RowsWith("Error", ""), 0);
  EXPECT_EQ(RowsWith("Warning", "noSuchImage"), 1);
  EXPECT_EQ(Text("title"), "Go");
  EXPECT_EQ(Text("downMissing"), "true");
  auto* scripted = Global<CButtonEntity*>("b");
  ASSERT_NE(scripted->GetSpriteUp(), nullptr);
  EXPECT_NE(scripted->GetSpriteUp(), app->GetResourceManager()->GetSprite("halfImage"));  // a copy

  Frame();
  MoveTo(105, 100);  // transparent: with no down image the pixel test still uses the over image
  Click();
  EXPECT_EQ(Text("journal"), "");
  scripted->UseRectTestpointOnly(true);
  Click();
  EXPECT_EQ(Text("journal"), "EC");

  int made = 0;
  for (ZOLTFramework::CEntity* entity : Manager().GetEntities()) made += entity->GetName() == "made";
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace control_test
