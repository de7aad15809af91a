// A script called from deep inside the engine (an end action run by a
// rewind, a button's enter handler run as its screen shows, a mouse-leave
// call run as an entity is destroyed, a focus handler run as the focus
// moves) may delete the very entity the engine code below it goes on with.
// Entities are freed only at the frame's sweep, so that code always holds
// valid memory (the sanitizers would stop these tests otherwise), and it
// leaves alone what has begun to end.
#include "tests/game/levels/LevelTestSupport.h"

namespace {

using level_test::LevelTest;

class SafePointTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NE(LoadLevel(), nullptr);
    // A holder sequence that the entity manager owns, and `seq`, held by it
    // alone: taking `seq` out deletes it.
    Run("holder = CreateCompositionSequence() holder:AttachTo(CreateAutoRegisterEntity())"
        " seq = CreateCompositionSequence() holder:AddElement(seq)");
    Frame();
    Take();
  }

  EntityManager& Entities() { return *app->GetEntityManager(); }
  // Whether the scripts still reach the entity.
  bool Alive(const char* global) { return Eval("pcall(" + std::string(global) + ".GetName, " + global + ")") == "true"; }
};

TEST_F(SafePointTest, AnEntityDeletedInACallbackIsFreedAtTheNextSweep) {
  const int live = ZOLTFramework::CCountBase::GetCount();
  Run("holder:RemoveElement(seq)");
  EXPECT_FALSE(Alive("seq"));
  EXPECT_GE(Entities().EndedCount(), 1u);
  EXPECT_EQ(ZOLTFramework::CCountBase::GetCount(), live) << "its memory waits for the sweep";
  Frame();
  EXPECT_EQ(Entities().EndedCount(), 0u);
  EXPECT_LT(ZOLTFramework::CCountBase::GetCount(), live);
}

// The end action of a rewind past the end moves the sequence into another
// sequence and out again, which deletes it; the rewind goes on with it.
TEST_F(SafePointTest, AnEndActionThatDeletesItsSequenceDuringARewind) {
  Run("other = CreateCompositionSequence() other:AttachTo(CreateAutoRegisterEntity())"
      " top = CreateCompositionSequence() top:AttachTo(CreateAutoRegisterEntity())"
      " top:SetDuration(10) top:Rewind(5) top:SetDuration(1)"
      " function moved() note('end') other:AddElement(top) other:RemoveElement(top) end"
      " top:SetEndAction('moved')");
  Frame();
  Run("top:Rewind(0.5)");
  EXPECT_EQ(Take(), (level_test::Lines{"end"}));
  EXPECT_FALSE(Alive("top"));
  Frame(2);
}

// A button's enter handler, run as its screen shows and the screen starts its
// children, deletes a later child of that screen.
TEST_F(SafePointTest, AnEnterHandlerThatDeletesASiblingAsItsScreenShows) {
  MoveTo(100, 100);
  Frame();
  Take();
  Run("screen = CreateScreen() local image = CreateAnimationByTextureName('data/texture/big.png')"
      " button = CreateButton(image, image, image, 'b', screen)"
      " button:AttachTo(screen) button:SetXY(100, 100) seq:AttachTo(screen)"
      " function ScreenButtonMouseEnter(name) note('enter ' .. name) holder:RemoveElement(seq) end"
      " screen:ScreenShow()");
  EXPECT_EQ(Take(), (level_test::Lines{"enter b"}));
  EXPECT_FALSE(Alive("seq"));
  Frame(2);
}

// Destroying a sequence destroys its children; the play field tells the
// level that the mouse left one of them, and the level deletes the sequence.
TEST_F(SafePointTest, AMouseLeaveCallThatDeletesTheEntityBeingDestroyed) {
  Place("obj", "big.png", 100, 100, 1.0f);
  MoveTo(100, 100);
  Frame(2);
  ASSERT_EQ(Take(), (level_test::Lines{"enter obj"}));
  Run("seq:AttachTo(play_field) play_field:GetObject('obj'):AttachTo(seq)"
      " function CLevelTest:OnDefaultObjectMouseLeave(o) note('leave ' .. o:GetName()) holder:RemoveElement(seq) end"
      " seq:Destroy()");
  EXPECT_EQ(Take(), (level_test::Lines{"leave obj"}));
  EXPECT_FALSE(Alive("seq"));
  Frame(2);
  EXPECT_EQ(Eval("play_field:GetObject('obj')"), "nil");
}

// The focus leaves a sequence as the sweep deletes it; the screen that gets
// the focus back puts that sequence into another one, which must refuse it.
TEST_F(SafePointTest, AnEndingSequenceIsNotTakenIntoAnother) {
  Run("top = CreateCompositionSequence() top:AttachTo(CreateAutoRegisterEntity())");
  Frame();
  Run("panel = play_field:GetLevelScreen():GetPanel() SetFocusTo(panel) SetFocusTo(top)"
      " function CPanel:OnDefaultGainFocus() note('gain') holder:AddElement(top) end"
      " top:Destroy()");
  Take();
  const int warnings = RowsWith("Warning", "is going");
  Frame();
  EXPECT_EQ(Take(), (level_test::Lines{"gain"}));
  EXPECT_EQ(RowsWith("Warning", "is going"), warnings + 1);
  Frame(3);
}

// The screen that has the focus deletes the entity about to get it.
TEST_F(SafePointTest, AFocusGivenToAnEntityTheOldTopDeletesIsRefused) {
  Run("panel = play_field:GetLevelScreen():GetPanel() SetFocusTo(panel)"
      " function CPanel:OnDefaultLostFocus() note('lost') holder:RemoveElement(seq) end");
  Take();
  const int warnings = RowsWith("Warning", "PushFocus");
  Run("SetFocusTo(seq)");
  EXPECT_EQ(Take(), (level_test::Lines{"lost"}));
  EXPECT_EQ(RowsWith("Warning", "PushFocus"), warnings + 1);
  for (const ZOLTFramework::CEntity* entity : Entities().GetFocusStack()) EXPECT_FALSE(entity->IsEnding());
  Frame(2);
}

// Parent elements and entity parents make one chain for the notice of a
// destroyed child: a loop through both, or a chain too long through both, is
// refused, so destroying an entity never recurses for ever.
TEST_F(SafePointTest, ParentsAndParentElementsChainTogetherWithoutLoopsOrEndlessDepth) {
  Run("element = CreateCompositionElement('data/texture/big.png') holder:AddElement(element)"
      " element:SetParentElement(seq) seq:AttachTo(element)");
  EXPECT_EQ(RowsWith("Warning", "below it through parents and parent elements"), 1);
  EXPECT_EQ(Eval("seq:GetParent()"), "nil");

  // Alternating one-level links: each relation alone stays one level deep,
  // the chain through both grows two levels a pair.
  Run("local up = seq links = 0"
      " for i = 1, 2000 do"
      "   local e = CreateCompositionElement('data/texture/big.png') holder:AddElement(e)"
      "   e:SetParentElement(up)"
      "   if e:GetParentElement() == nil then break end"
      "   local s = CreateCompositionSequence() holder:AddElement(s)"
      "   if not pcall(s.AttachTo, s, e) or s:GetParent() == nil then break end"
      "   up = s links = links + 1"
      " end"
      " bottom = up");
  const int links = std::stoi(Eval("links"));
  EXPECT_GE(links, 120);
  EXPECT_LE(links, 128);
  Run("bottom:Destroy() seq:Destroy()");
  Frame(2);
}

}  // namespace
