// The effector script classes on a script host with an entity manager.
#include <string>

#include "Kestrum/Engine/Effectors/CAutoRegisterAnimationEffector.h"
#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/Effectors/CFramesEffector.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "hge/hgeAnimation.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"

bool BindEntity();
bool BindAnimationEffector();
bool BindAutoRegAnimationEffector();
bool BindFramesEffector();
bool BindRenderClipper();
bool BindGameObjectBase();

namespace entity_test {
namespace {

// SetUp builds screen with child attached to it and registers both. The Update(0) lets them join
// the manager, which is what lets scripts find the child by the dotted name 'screen.child'.
class EffectorBindingTest : public ScriptedEntityTest {
 protected:
  void SetUp() override {
    ScriptedEntityTest::SetUp();
    Bind(&BindEntity);
    Bind(&BindAnimationEffector);
    Bind(&BindAutoRegAnimationEffector);
    screen = new CEntity();
    screen->SetName("screen");
    child = new CEntity();
    child->SetName("child");
    child->AttachTo(screen);
    manager.RegisterEntity(screen);
    manager.RegisterEntity(child);
    manager.Update(0);
  }

  CEntity* screen = nullptr;
  CEntity* child = nullptr;
};

TEST_F(EffectorBindingTest, ScriptsKeyAndPlayAnEffectorFoundByName) {
  // Keys are (track, time, value): track 1 moves x from 0 to 10 over one second, and track 4 holds
  // 0.5, the child's opacity right after Play. Track 8 draws the "no track 8" warning, and
  // IsSmoothMode(0) draws "no track 0". The window 0..2 outlasts the last key, so the run is 2
  // long.
  Run("fx = CreateAnimationEffector() fx:AttachTo('screen.child')"
      "fx:SetKey(1, 1, 10) fx:SetKey(1, 0, 0) fx:SetKey(4, 0, 0.5) fx:SetKey(8, 0, 1)"
      "fx:SetLifeTime(0, 2) fx:SetDestroysOnEnd(true) fx:Play()"
      "seen = tostring(fx:IsSmoothMode(1)) .. tostring(fx:IsSmoothMode(0)) .. ' ' .. fx:GetAnimationTime()"
      "  .. ' ' .. tostring(fx:IsPaused()) .. tostring(fx:IsDestroysOnEnd())");
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_EQ(GlobalText("seen"), "truefalse 2 falsetrue");
  EXPECT_FLOAT_EQ(child->GetOpacity(), 0.5f);
  manager.Update(0);  // the new effector joins
  manager.Update(0.5f);
  EXPECT_FLOAT_EQ(child->GetX(), 5);
  // Stop pauses without rewinding, so after Go the current time is still the 0.5 already played.
  Run("fx:Stop() paused = tostring(fx:IsPaused()) fx:Go() now = fx:GetCurrentTime()");
  EXPECT_EQ(GlobalText("paused"), "true");
  EXPECT_EQ(GlobalText("now"), "0.5");
  manager.Update(1);
  manager.Update(1);  // past the end: destroyed, deleted in the next update
  manager.Update(0);
  // The effector was the child's only child, so once it is deleted the child has none.
  EXPECT_FALSE(child->HasChilds());
  // Only screen and child are left.
  EXPECT_EQ(manager.GetEntities().size(), 2u);

  const auto warnings = WarningRows();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("no track 8"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("no track 0"), std::string::npos) << warnings[1];
}

TEST_F(EffectorBindingTest, ScriptConstructedEffectorsBelongToTheManager) {
  SetGlobal("target", child);
  // AttachTo('nobody') warns once and leaves the effector unattached. PlayAt applies the start
  // value at once, so screen's y is 7 even after Detach. Dropping both script references and
  // collecting twice deletes neither effector, since each is held by the manager.
  Run("local own = AutoRegAnimationEffector() own:AttachTo('nobody') own:AttachTo('screen')"
      "own:SetKey(2, 0, 7) own:PlayAt(1) own:Detach()"
      "local plain = AnimationEffector() plain:SetAnimationTime(3) kept = plain:GetAnimationTime()"
      "plain:AttachTo(target) plain:SetKey(7, 0, 3) plain:Play()"
      "own = nil plain = nil collectgarbage() collectgarbage()");
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_EQ(GlobalText("kept"), "3");
  EXPECT_EQ(WarningRows(), std::vector<std::string>{"Attaching to a NULL object"});
  EXPECT_FLOAT_EQ(screen->GetY(), 7);
  // The detached effector is no longer among screen's children.
  EXPECT_EQ(screen->GetChildren(), std::vector<CEntity*>{child});
  EXPECT_FLOAT_EQ(child->GetScaleY(), 3);
  // Each joined the manager once; the manager deletes them at its teardown.
  ASSERT_EQ(manager.GetPending().size(), 2u);
  // Pending entries keep the order in which the effectors were constructed.
  EXPECT_NE(dynamic_cast<Kestrum::CAutoRegisterAnimationEffector*>(manager.GetPending()[0]), nullptr);
  EXPECT_NE(dynamic_cast<Kestrum::CAnimationEffectorEx*>(manager.GetPending()[1]), nullptr);
  manager.Update(0);
}

TEST_F(EffectorBindingTest, ScriptsMakeAFramesEffector) {
  Bind(&BindFramesEffector);
  Run("frames = CreateFramesEffector() frames:SetKey(0.5, 3) frames:SetMode(4)"
      "played = tostring(frames:Play())");
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_EQ(GlobalText("played"), "false");  // it drives no animation yet
  ASSERT_EQ(manager.GetPending().size(), 1u);
  EXPECT_NE(dynamic_cast<Kestrum::CFramesEffector*>(manager.GetPending()[0]), nullptr);

  // Attached to a game object it drives the object's animation.
  Bind(&BindRenderClipper);
  Bind(&BindGameObjectBase);
  // The game object is given its own animation, which is what AttachToGameObject lets the effector
  // drive.
  auto* door = new Kestrum::CGameObjectBase("door", new Kestrum::CAnimation(Kestrum::TexturePtr(), 8, 10.0f, 0, 0, 4, 4),
                                            0, 0, 0, 0, 1, 1);
  SetGlobal("door", door);
  Run("frames:AttachToGameObject(door) played = tostring(frames:Play())");
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_EQ(GlobalText("played"), "true");
  // Playing the effector leaves the object's own animation stopped.
  EXPECT_FALSE(door->GetAnimation()->IsPlaying());
}

}  // namespace
}  // namespace entity_test
