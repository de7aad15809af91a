// Start delays, life-time windows and the self-registering effector that
// attaches by dotted name.
#include <string>
#include <vector>

#include "Kestrum/Engine/Effectors/CAutoRegisterAnimationEffector.h"
#include "platform/GameLog.h"
#include "tests/framework/entities/EntityTestSupport.h"

namespace entity_test {
namespace {

using Kestrum::CAnimationEffectorEx;
using Kestrum::CAutoRegisterAnimationEffector;
using ZOLTFramework::CAnimationEffector;

class EffectorWindowTest : public EntityTest {
 protected:
  // The target joins on the first Update. The effector created next places itself in the manager's
  // pending list, and the second Update lets it join as well.
  void SetUp() override {
    EntityTest::SetUp();
    target = Make("target");
    manager.Update(0);
    effector = Kestrum::CreateAnimationEffector();
    effector->AttachTo(target);
    manager.Update(0);
  }

  RecordingEntity* target = nullptr;
  CAutoRegisterAnimationEffector* effector = nullptr;
};

TEST_F(EffectorWindowTest, DelayAppliesTheStartAtOnceAndRunsTheWholeFrameItEnds) {
  effector->SetKey(CAnimationEffector::TRACK_X, 1, 10);
  effector->SetKey(CAnimationEffector::TRACK_X, 0, 0);
  target->SetX(-5);
  // A delayed play applies the start value at once, moving x from -5 to 0, and does not count as
  // paused.
  effector->PlayAt(0.5f);
  EXPECT_FLOAT_EQ(target->GetX(), 0);
  EXPECT_FALSE(effector->IsPaused());
  manager.Update(0.3f);
  EXPECT_FLOAT_EQ(target->GetX(), 0);
  EXPECT_FLOAT_EQ(effector->GetCurrentTime(), 0);
  // Only 0.2 s of delay was left, yet the frame counts its whole 0.3 s: x = 0.3 × 10 per second =
  // 3.
  manager.Update(0.3f);  // the delay runs out: this frame moves by its whole 0.3 s
  EXPECT_NEAR(target->GetX(), 3, 1e-5);
  EXPECT_FALSE(effector->IsDelayActive());

  // Reversed, it starts from the end values.
  effector->SetMode(CAnimationEffector::MODE_REVERSE);
  // In MODE_REVERSE the start is the last key, so x jumps to 10 at once.
  effector->PlayAt(1);
  EXPECT_FLOAT_EQ(target->GetX(), 10);

  // Without a target only the delay is stored.
  effector->Detach();
  effector->Stop();
  target->SetX(-5);
  // With no target nothing moves, the effector stays paused, and the full 0.25 s of delay is kept.
  effector->PlayAt(0.25f);
  EXPECT_FLOAT_EQ(target->GetX(), -5);
  EXPECT_TRUE(effector->IsPaused());
  EXPECT_TRUE(effector->IsDelayActive());
  EXPECT_FLOAT_EQ(effector->GetDelayLeft(), 0.25f);
}

TEST_F(EffectorWindowTest, WindowShowsTheTargetOnlyInsideBothEndsIncluded) {
  effector->SetKey(CAnimationEffector::TRACK_X, 0, 0);
  effector->SetKey(CAnimationEffector::TRACK_X, 3, 30);
  // Keys run to time 3 while the window is 1..2, so the run lasts 3.
  effector->SetLifeTime(1, 2);
  EXPECT_FLOAT_EQ(effector->GetAnimationTime(), 3);
  effector->Play();
  EXPECT_TRUE(target->IsVisible());  // Play itself does not apply the window
  effector->SetToStart();
  EXPECT_FALSE(target->IsVisible());
  EXPECT_FALSE(target->IsInRenderList());
  effector->Go();

  const bool expected[] = {false, true, true, true, false, false, false};  // t = 0.5 ... 3.5 (ends at 3)
  // Every 0.5 s step checks visibility and render-list membership together. Visibility follows the
  // window, with both ends shown, and stays off after the run ends at 3.
  for (bool visible : expected) {
    manager.Update(0.5f);
    EXPECT_EQ(target->IsVisible(), visible) << effector->GetCurrentTime();
    EXPECT_EQ(target->IsInRenderList(), visible) << effector->GetCurrentTime();
  }
  EXPECT_TRUE(effector->IsPaused());

  // Finishing puts the time at 3, outside the window. ApplyLifeTime re-checks the window at a time
  // that was set directly.
  effector->SetToFinish();
  EXPECT_FALSE(target->IsVisible());
  effector->SetCurrentTime(1.5f);
  effector->ApplyLifeTime();
  EXPECT_TRUE(target->IsVisible());

  // A window may lengthen the run past the last key.
  effector->SetLifeTime(0, 5);
  EXPECT_FLOAT_EQ(effector->GetAnimationTime(), 5);
  effector->Play();
  for (int frame = 0; frame < 4; ++frame) manager.Update(1);
  EXPECT_FLOAT_EQ(target->GetX(), 30);
  EXPECT_FALSE(effector->IsPaused());
  manager.Update(1);
  EXPECT_FALSE(effector->IsPaused());
  manager.Update(1);
  EXPECT_TRUE(effector->IsPaused());
}

TEST_F(EffectorWindowTest, WindowWithoutATargetChangesNothing) {
  // Once detached, neither SetToStart nor Update touches the former target's visibility.
  effector->SetLifeTime(1, 2);
  effector->Detach();
  effector->SetToStart();
  effector->Go();
  manager.Update(1.5f);
  EXPECT_TRUE(target->IsVisible());
}

TEST_F(EffectorWindowTest, AttachesByDottedFullName) {
  auto* screen = Make("screen");
  auto* child = Make("child", screen);
  auto* pending = Make("pending");
  (void)pending;
  manager.Update(0);
  Make("late");  // registered, not joined: not found

  // A new effector starts paused, unattached, and last in the manager's pending list.
  auto* fx = Kestrum::CreateAnimationEffector();
  EXPECT_TRUE(fx->IsPaused());
  EXPECT_EQ(fx->GetParent(), nullptr);
  EXPECT_EQ(manager.GetPending().back(), fx);

  fx->AttachTo("screen.child");
  EXPECT_EQ(fx->GetParent(), child);
  // Each name fails and keeps the current parent. "child" is not a full name, "screen.nobody"
  // names no entity, the empty name finds nothing, and "late" never joined. These four failures
  // give one warning row and a count of three repeats.
  for (const char* name : {"child", "screen.nobody", "", "late"}) {
    fx->AttachTo(std::string(name));
    EXPECT_EQ(fx->GetParent(), child) << name;
  }
  // The same row again is counted; the count comes before the next row.
  GameLog::Instance().Info("checked");
  EXPECT_EQ(WarningRows(), (std::vector<std::string>{"Attaching to a NULL object", "The same warning 3 more times"}));
  // Attaching anew moves the effector from child to screen, leaving child with no children.
  fx->AttachTo("screen");
  EXPECT_EQ(fx->GetParent(), screen);
  EXPECT_EQ(child->GetChildren().size(), 0u);
}

}  // namespace
}  // namespace entity_test
