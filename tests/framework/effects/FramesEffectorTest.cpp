// The frames effector walking an animation along its key table with fixed
// frame times, in every end mode, and bounded on tables it cannot follow.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/Effectors/CFramesEffector.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "hge/hgeAnimation.h"
#include "tests/framework/entities/EntityTestSupport.h"

namespace entity_test {
namespace {

using Kestrum::CFramesEffector;

class FramesEffectorTest : public EntityTest {
 protected:
  // A joined target drawing an animation of the given frame count, and a
  // joined effector driving it.
  void Fresh(int frames) {
    if (target) target->Destroy();
    manager.Update(0);
    animation = std::make_unique<hgeAnimation>(0, frames, 10.0f, 0.0f, 0.0f, 16.0f, 16.0f);
    animation->Play();
    target = Make("target");
    effector = Kestrum::CreateFramesEffector();
    manager.Update(0);
  }

  // The frame shown after each of n updates of dt, one digit each.
  std::string Run(float dt, int n) {
    std::string frames;
    for (int i = 0; i < n; ++i) {
      manager.Update(dt);
      frames += std::to_string(animation->GetFrame());
    }
    return frames;
  }

  std::unique_ptr<hgeAnimation> animation;
  CEntity* target = nullptr;
  CFramesEffector* effector = nullptr;
};

TEST_F(FramesEffectorTest, FollowsTheKeyTableInEveryMode) {
  struct Case {
    const char* name;
    int frames;
    std::vector<std::pair<float, int>> keys;
    int mode;
    float dt;
    std::string shown;
    bool pausedAtEnd;
  };
  const Case cases[] = {
      {"steps to the key, then waits for the next key's time", 10, {{0.5f, 4}, {1.0f, 4}}, 0, 0.125f, "012344444", true},
      {"a first key at time 0 moves on at once", 10, {{0, 0}, {0.5f, 4}}, 0, 0.125f, "01234", true},
      {"several steps in one update", 10, {{0.5f, 8}}, 0, 0.25f, "048", true},
      {"ping-pong for ever", 10, {{0, 0}, {1, 4}}, 12, 0.25f, "0123432101234", false},
      {"ping-pong once", 10, {{0, 0}, {1, 4}}, 8, 0.25f, "012343210", true},
      {"loop restarts after the last key, the restart discarding its time", 10, {{0, 0}, {1, 4}}, 4, 0.25f,
       "0123401234", false},
      {"reverse from the last frame down to the first key", 8, {{0, 0}, {1.5f, 4}}, 1, 0.125f,
       "7777666655554443332221110", true},
      {"reverse loop restarts after the first key", 8, {{0, 4}, {0.5f, 6}}, 5, 0.25f, "7765477654", false},
      {"key frames beyond the frame count wrap around", 10, {{0, 12}}, 0, 0.25f, "2", true},
      {"and keep their time, passing their frame on the way", 10, {{1.2f, 12}}, 0, 0.1f, "0123456789012", true},
      {"backwards past frame 0", 10, {{0, 5}, {0.9f, -4}}, 0, 0.1f, "5432109876", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.frames);
    for (const auto& key : c.keys) effector->SetKey(key.first, key.second);
    effector->SetMode(c.mode);
    effector->Drive(target, animation.get());
    EXPECT_FALSE(animation->IsPlaying());
    ASSERT_TRUE(effector->Play());
    EXPECT_EQ(Run(c.dt, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(effector->IsPaused(), c.pausedAtEnd);
    EXPECT_TRUE(effector->IsPlaying());
  }
}

TEST_F(FramesEffectorTest, PlayNeedsKeysATargetAndAnAnimationAndStartsOnce) {
  Fresh(10);
  EXPECT_FALSE(effector->Play());
  effector->SetKey(NAN, 2);  // a key without a time: refused with a row
  EXPECT_EQ(WarningRows().size(), 1u);
  effector->SetKey(1, 5);
  EXPECT_FALSE(effector->Play());
  effector->AttachTo(target);
  EXPECT_FALSE(effector->Play());  // attached, but driving no animation

  // The mode set before driving is only stored; set after, it moves the frame.
  effector->SetMode(CFramesEffector::MODE_REVERSE);
  animation->SetFrame(3);
  effector->Drive(target, animation.get());
  EXPECT_EQ(animation->GetFrame(), 9);
  effector->SetMode(0);
  EXPECT_EQ(animation->GetFrame(), 0);

  ASSERT_TRUE(effector->Play());
  Run(0.2f, 3);
  const int frame = animation->GetFrame();
  EXPECT_TRUE(effector->Play());  // already playing: nothing changes
  EXPECT_EQ(animation->GetFrame(), frame);
  Run(0.2f, 5);
  EXPECT_EQ(animation->GetFrame(), 5);
  EXPECT_TRUE(effector->IsPaused());
}

TEST_F(FramesEffectorTest, TablesItCannotFollowNeverHang) {
  // A single key at time 0, or before 0 on the start frame, in every mode:
  // steps of no time.
  for (int mode : {0, 1, 4, 5, 8, 9, 12, 13}) {
    const int startFrame = (mode & CFramesEffector::MODE_REVERSE) ? 9 : 0;
    for (const auto& key : {std::make_pair(0.0f, 3), std::make_pair(-1.0f, startFrame)}) {
      SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(key.first));
      Fresh(10);
      effector->SetKey(key.first, key.second);
      effector->SetMode(mode);
      effector->Drive(target, animation.get());
      ASSERT_TRUE(effector->Play());
      Run(0.5f, 3);
      EXPECT_EQ(animation->GetFrame(), key.second);
    }
  }
  // Steps so short that no count of them fits in a float, in rounds of no
  // time at all, or of too little time to count against a second.
  for (const auto& table : {std::make_pair(1e-30f, 0), std::make_pair(1e-30f, 1), std::make_pair(1e-45f, 3)}) {
    SCOPED_TRACE(std::to_string(table.first) + " " + std::to_string(table.second));
    Fresh(10);
    effector->SetKey(0, 0);
    effector->SetKey(table.first, table.second);
    effector->SetMode(12);
    effector->Drive(target, animation.get());
    ASSERT_TRUE(effector->Play());
    Run(1, 2);
    EXPECT_FALSE(effector->IsPaused());
  }
  EXPECT_TRUE(WarningRows().empty());
}

// One update takes every step its time holds, however many, and lands where
// the same time in small updates would.
TEST_F(FramesEffectorTest, LongUpdatesTakeEveryStepTheirTimeHolds) {
  struct Case {
    const char* name;
    int frames;
    std::vector<std::pair<float, int>> keys;
    int mode;
    std::vector<float> updates;
    int shown;
    bool paused;
  };
  const float tick = std::ldexp(1.0f, -20);
  const Case cases[] = {
      // 2^29 of the 2^30 steps to the key, then the rest.
      {"a long segment, half way", 10, {{1, 1 << 30}}, 0, {0.5f}, (1 << 29) % 10, false},
      {"a long segment to its end", 10, {{1, 1 << 30}}, 0, {0.5f, 0.75f}, (1 << 30) % 10, true},
      // 2^19 + 1 segments of one step: an odd count ends on the second key.
      {"bouncing between keys a tick apart", 10, {{0, 0}, {tick, 1}}, 12, {0.5f + tick}, 1, false},
      {"and an even count back on the first", 10, {{0, 0}, {tick, 1}}, 12, {0.5f, 0.5f}, 0, false},
      // From frame 7 down to 3 in 2^-10 s, then rounds of 3 2 1 0 7 0 1 2 3
      // in 2^-9 s: 64 s ends half way through a round.
      {"bouncing backwards past frame 0", 8, {{0, -1}, {std::ldexp(1.0f, -10), 3}}, 13, {64.0f}, 7, false},
      {"once there and back", 10, {{0, 0}, {tick, 1}}, 8, {0.5f}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.frames);
    for (const auto& key : c.keys) effector->SetKey(key.first, key.second);
    effector->SetMode(c.mode);
    effector->Drive(target, animation.get());
    ASSERT_TRUE(effector->Play());
    manager.Update(0);
    for (float dt : c.updates) manager.Update(dt);
    EXPECT_EQ(animation->GetFrame(), c.shown);
    EXPECT_EQ(effector->IsPaused(), c.paused);
  }
  EXPECT_TRUE(WarningRows().empty());
}

// An effector refused by a game object it cannot hang below keeps driving the
// animation it had, and never the one that object may delete.
TEST_F(FramesEffectorTest, ARefusedAttachmentKeepsWhatItDrove) {
  Fresh(10);
  using Kestrum::CAnimation;
  using Kestrum::CGameObjectBase;
  auto* first = new CGameObjectBase("first", new CAnimation(Kestrum::TexturePtr(), 10, 10.0f, 0, 0, 16, 16), 0, 0, 0,
                                    0, 1, 1);
  auto* deep = new CGameObjectBase("deep", new CAnimation(Kestrum::TexturePtr(), 10, 10.0f, 0, 0, 16, 16), 0, 0, 0,
                                   0, 1, 1);
  first->AttachTo(target);
  ASSERT_TRUE(deep->AttachTo(LowestPlace()));
  effector->SetKey(1, 9);
  effector->AttachToGameObject(first);
  ASSERT_TRUE(effector->Play());
  manager.Update(0);

  effector->AttachToGameObject(deep);
  EXPECT_EQ(WarningRows().size(), 1u);
  EXPECT_EQ(effector->GetParent(), first);
  EXPECT_EQ(effector->GetDrivenAnimation(), first->GetAnimation());
  CAnimation other(Kestrum::TexturePtr(), 10, 10.0f, 0, 0, 16, 16);
  deep->SetAnimation(&other);
  manager.Update(0.25f);
  EXPECT_EQ(first->GetAnimation()->GetFrame(), 2);
  deep->Destroy();
  manager.Update(0.25f);
  EXPECT_EQ(first->GetAnimation()->GetFrame(), 4);
}

TEST_F(FramesEffectorTest, TargetDestroyedMidRunTakesTheEffectorWithIt) {
  Fresh(10);
  effector->SetKey(1, 9);
  effector->Drive(target, animation.get());
  ASSERT_TRUE(effector->Play());
  Run(0.25f, 2);
  target->Destroy();
  EXPECT_TRUE(effector->IsDestroyed());
  manager.Update(0.25f);
  EXPECT_TRUE(manager.GetEntities().empty());
  target = nullptr;
}

TEST_F(FramesEffectorTest, DrivesAGameObjectsAnimationWhateverAnimationItIsGiven) {
  Fresh(10);
  using Kestrum::CAnimation;
  auto* object = new Kestrum::CGameObjectBase("door", new CAnimation(Kestrum::TexturePtr(), 10, 10.0f, 0, 0, 16, 16),
                                              0, 0, 0, 0, 1, 1);
  EXPECT_TRUE(object->GetAnimation()->IsPlaying());
  effector->AttachToGameObject(nullptr);
  EXPECT_EQ(WarningRows().size(), 1u);

  effector->SetMode(CFramesEffector::MODE_REVERSE);
  effector->AttachToGameObject(object);
  EXPECT_EQ(effector->GetParent(), object);
  EXPECT_EQ(effector->GetDrivenAnimation(), object->GetAnimation());
  EXPECT_FALSE(object->GetAnimation()->IsPlaying());
  EXPECT_EQ(object->GetAnimation()->GetFrame(), 9);
  effector->SetMode(0);
  effector->SetKey(1, 9);  // a frame every 1/9 s
  ASSERT_TRUE(effector->Play());
  manager.Update(0);
  manager.Update(0.25f);
  EXPECT_EQ(object->GetAnimation()->GetFrame(), 2);

  // A script gives the object another animation: the old one is deleted and
  // the effector goes on with the new one, which no longer runs by itself.
  CAnimation other(Kestrum::TexturePtr(), 10, 10.0f, 0, 0, 16, 16);
  other.Play();
  object->SetAnimation(&other);
  manager.Update(0.25f);
  EXPECT_EQ(effector->GetDrivenAnimation(), object->GetAnimation());
  EXPECT_FALSE(object->GetAnimation()->IsPlaying());
  EXPECT_EQ(object->GetAnimation()->GetFrame(), 2);

  // Moved away from the object, which then goes: it drives nothing.
  effector->AttachTo(target);
  object->Destroy();
  manager.Update(0.25f);
  EXPECT_EQ(effector->GetDrivenAnimation(), nullptr);
  manager.Update(0.25f);
}

}  // namespace
}  // namespace entity_test
