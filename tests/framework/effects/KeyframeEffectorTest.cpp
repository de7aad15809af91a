// The keyframe effector driving an entity through the entity manager with
// fixed frame times: interpolation, stepping, key catch-up, the end of a run
// in every mode, and the tracks' setters.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "ZOLTFramework/CAnimationEffector.h"
#include "platform/GameLog.h"
#include "tests/framework/entities/EntityTestSupport.h"

namespace entity_test {
namespace {

using ZOLTFramework::CAnimationEffector;

// One key of a track: the time, in the same units as the dt given to the manager's Update, and the
// value the track takes at that time.
struct Key {
  float time, value;
};

// A target and its effector, both registered and joined.
class KeyframeTest : public EntityTest {
 protected:
  // The base SetUp runs first so the manager exists before Fresh registers into it; every test
  // then starts with a joined target and effector.
  void SetUp() override {
    EntityTest::SetUp();
    Fresh();
  }

  // Replaces the target and its effector with new ones.
  void Fresh() {
    // Destroying the old target takes its effector along too, as
    // TargetDestroyedMidRunTakesTheEffectorWithIt shows, so each case begins with no keys or mode
    // left over.
    if (target) target->Destroy();
    target = new CEntity();
    target->SetName("target");
    manager.RegisterEntity(target);
    effector = new CAnimationEffector();
    // The target is the effector's parent, and the parent is what its tracks write to; a detached
    // effector changes nothing.
    effector->AttachTo(target);
    manager.RegisterEntity(effector);
    // A zero-time update lets the manager take in the new pair and drop a destroyed one without
    // advancing any clock.
    manager.Update(0);
  }

  // Keys go in one at a time in list order, so a later key of the same time replaces an earlier
  // one.
  void SetKeys(int track, std::initializer_list<Key> keys) {
    for (const Key& key : keys) effector->SetKey(track, key.time, key.value);
  }

  // Runs frames of dt and returns the target's x after each.
  std::vector<float> RunX(float dt, int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      manager.Update(dt);
      xs.push_back(target->GetX());
    }
    return xs;
  }

  CEntity* target = nullptr;
  CAnimationEffector* effector = nullptr;
};

struct TableCase {
  const char* name;
  std::vector<Key> keys;
  int mode;
  bool smooth;
  float dt;
  // Play writes the value at the start time at once, before any update.
  float startX;               // right after Play
  std::vector<float> xs;      // after each frame
  // Loop and ping-pong runs never pause, so their cases leave this empty.
  std::vector<bool> paused;   // after each frame; empty: never paused
};

TEST_F(KeyframeTest, InterpolationTableForEveryMode) {
  // Catch-up traced: with dt 1.25 the clock passes only the key at 0.5 in the first frame (x 5)
  // and the key at 1 in the second (x 10); by the third, at 3.75 s, it interpolates 10 + 2.75/3 ×
  // 30 = 37.5, and the fourth passes the end at 4 and pauses on 40.
  const std::vector<TableCase> cases = {
      {"smooth; exactly at the end is still in range", {{0, 0}, {1, 10}, {2, 30}}, 2, true, 0.5f, 0,
       {5, 10, 20, 30, 30}, {false, false, false, false, true}},
      {"stepped", {{0, 0}, {1, 10}, {2, 30}}, 2, false, 0.5f, 0, {0, 10, 10, 30, 30},
       {false, false, false, false, true}},
      {"one key passed per frame, the next frames catch up", {{0, 0}, {0.5f, 5}, {1, 10}, {4, 40}}, 0, true, 1.25f, 0,
       {5, 10, 37.5f, 40}, {false, false, false, true}},
      {"keys given out of order", {{2, 20}, {1, 10}, {0, 0}}, 0, true, 1, 0, {10, 20, 20}, {false, false, true}},
      {"a key before 0 implies the value at 0", {{-1, 0}, {1, 10}}, 0, true, 0.5f, 5, {7.5f, 10, 10},
       {false, false, true}},
      {"the first key later than 0 holds until its time", {{0.5f, 4}, {1, 8}}, 0, true, 0.25f, 4, {4, 4, 6, 8, 8},
       {false, false, false, false, true}},
      {"reverse starts at the end and runs down", {{0, 0}, {1, 10}}, 1, true, 0.25f, 10, {7.5f, 5, 2.5f, 0, 0},
       {false, false, false, false, true}},
      {"reverse stepped", {{0, 0}, {1, 10}}, 1, false, 0.25f, 10, {10, 10, 10, 0, 0},
       {false, false, false, false, true}},
      {"loop discards the time past the end", {{0, 0}, {1, 10}}, 4, true, 0.4f, 0, {4, 8, 0, 4, 8, 0}, {}},
      {"reverse loop", {{0, 0}, {1, 10}}, 5, true, 0.4f, 10, {6, 2, 10, 6, 2, 10}, {}},
      {"ping-pong turns at both ends", {{0, 0}, {1, 10}}, 8, true, 0.5f, 0, {5, 10, 10, 5, 0, 0, 5}, {}},
      {"ping-pong with loop", {{0, 0}, {1, 10}}, 12, true, 0.5f, 0, {5, 10, 10, 5, 0, 0, 5}, {}},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const Key& key : c.keys) effector->SetKey(CAnimationEffector::TRACK_X, key.time, key.value);
    effector->SetMode(c.mode);
    effector->SetSmoothMode(CAnimationEffector::TRACK_X, c.smooth);
    // Play is checked against startX with no update, so it must write the first value itself.
    effector->Play();
    EXPECT_FLOAT_EQ(target->GetX(), c.startX);
    for (std::size_t frame = 0; frame < c.xs.size(); ++frame) {
      manager.Update(c.dt);
      // Interpolated positions are floats, so they are compared within 1e-4.
      EXPECT_NEAR(target->GetX(), c.xs[frame], 1e-4) << "frame " << frame + 1;
      const bool paused = c.paused.empty() ? false : c.paused[frame];
      EXPECT_EQ(effector->IsPaused(), paused) << "frame " << frame + 1;
    }
  }
}

TEST_F(KeyframeTest, PingPongDropsTheLoopBitAndAlternatesDirection) {
  SetKeys(CAnimationEffector::TRACK_X, {{0, 0}, {1, 10}});
  effector->SetMode(CAnimationEffector::MODE_PINGPONG | CAnimationEffector::MODE_LOOP);
  effector->Play();
  RunX(0.6f, 2);
  // Two frames of 0.6 pass the end at 1. Mode 12 becomes 9, which drops loop bit 4 and sets bit 1
  // for running backwards. The clock is held at 1 rather than 1.2.
  EXPECT_EQ(effector->GetMode(), 9);
  EXPECT_FLOAT_EQ(effector->GetCurrentTime(), 1);
  RunX(0.6f, 2);
  // Two more frames reach time 0, and the mode turns forward again as 8.
  EXPECT_EQ(effector->GetMode(), 8);
  EXPECT_FLOAT_EQ(effector->GetCurrentTime(), 0);
}

TEST_F(KeyframeTest, EndOfRunKeepsIndicesAndDestroysWhenAsked) {
  SetKeys(CAnimationEffector::TRACK_X, {{0, 0}, {1, 10}});
  effector->Play();
  // 1.5 s runs past the end at 1: the run pauses and the clock stays clamped at 1.
  RunX(0.75f, 2);
  EXPECT_TRUE(effector->IsPaused());
  EXPECT_FLOAT_EQ(effector->GetCurrentTime(), 1);

  // A bare Go finds the end again at once; Play starts over.
  effector->Go();
  // Moving x first proves that the update after Go writes the end value again rather than leaving
  // x alone.
  target->SetX(-1);
  EXPECT_EQ(RunX(0.1f, 1), std::vector<float>{10});
  EXPECT_TRUE(effector->IsPaused());
  // Play starts over from time 0, so half a second gives x 5.
  effector->Play();
  EXPECT_EQ(RunX(0.5f, 1), std::vector<float>{5});

  effector->SetDestroysOnEnd(true);
  // Passing the end now destroys the effector but not its target; the zero-time update then clears
  // it from the target's children and the manager's list.
  RunX(0.75f, 1);
  EXPECT_TRUE(effector->IsDestroyed());
  EXPECT_FALSE(target->IsDestroyed());
  manager.Update(0);
  EXPECT_FALSE(target->HasChilds());
  EXPECT_EQ(manager.GetEntities(), std::vector<CEntity*>{target});
}

TEST_F(KeyframeTest, ErasedKeysKeepTheOldLengthAndResumeKeepsTheClock) {
  SetKeys(CAnimationEffector::TRACK_X, {{0, 0}, {4, 40}});
  // Erasing keys keeps the length of 4, so with new keys ending at 1, x holds 10 up to time 4. A
  // run exactly at its end is still in range, so the pause comes only in the fifth second.
  effector->EraseAllKeys();
  SetKeys(CAnimationEffector::TRACK_X, {{0, 0}, {1, 10}});
  effector->Play();
  EXPECT_EQ(RunX(1, 4), (std::vector<float>{10, 10, 10, 10}));
  EXPECT_FALSE(effector->IsPaused());
  RunX(1, 1);
  EXPECT_TRUE(effector->IsPaused());

  // Resume runs on from where the clock stands.
  effector->SetAnimationTime(1);
  effector->Play();
  RunX(0.25f, 1);
  effector->Stop();
  // While stopped, three updates leave the clock at 0.25; Resume goes on from there and one more
  // update reaches 0.5.
  RunX(0.25f, 3);
  effector->Resume();
  EXPECT_EQ(RunX(0.25f, 1), std::vector<float>{5});
  EXPECT_FLOAT_EQ(effector->GetCurrentTime(), 0.5f);

  // Setting the time moves nothing by itself.
  effector->SetCurrentTime(0.9f);
  EXPECT_FLOAT_EQ(target->GetX(), 5);
}

TEST_F(KeyframeTest, EveryTrackSetsItsValue) {
  struct Case {
    int track;
    float value;
    // Each case reads its track's result through a pointer to the matching const getter.
    float (CEntity::*read)() const;
    float expected;
  };
  const Case cases[] = {
      {CAnimationEffector::TRACK_Y, 7, &CEntity::GetY, 7},
      {CAnimationEffector::TRACK_ANGLE, 1.5f, &CEntity::GetAngle, 1.5f},
      {CAnimationEffector::TRACK_OPACITY, 0.25f, &CEntity::GetOpacity, 0.25f},
      {CAnimationEffector::TRACK_OPACITY, 2, &CEntity::GetOpacity, 1},
      {CAnimationEffector::TRACK_OPACITY, -1, &CEntity::GetOpacity, 0},
      {CAnimationEffector::TRACK_SCALE, 3, &CEntity::GetScaleX, 3},
      {CAnimationEffector::TRACK_SCALE, 3, &CEntity::GetScaleY, 3},
      {CAnimationEffector::TRACK_SCALE_X, 2, &CEntity::GetScaleX, 2},
      {CAnimationEffector::TRACK_SCALE_Y, 0.5f, &CEntity::GetScaleY, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    Fresh();
    effector->SetKey(c.track, 0, c.value);
    effector->Play();
    // Play writes each track's value at time 0 at once. Opacity is clamped to 0..1, and the
    // uniform scale track sets both axes.
    EXPECT_FLOAT_EQ((target->*c.read)(), c.expected);
  }
  // A uniform scale notifies the target's subtree once.
  Fresh();
  auto* child = Make("child", target);
  // Clearing the log keeps only the notifications that Play itself causes.
  log.clear();
  effector->SetKey(CAnimationEffector::TRACK_SCALE, 0, 2);
  effector->Play();
  EXPECT_EQ(Calls("OnScaleChanged"), std::vector<std::string>{"child"});
  // The child's screen scale follows its parent's new scale of 2.
  EXPECT_FLOAT_EQ(child->GetScrScaleX(), 2);
}

TEST_F(KeyframeTest, ScreenCoordinateKeysLandOnTheScreenPoint) {
  // The parent moves, turns and scales unevenly, so screen-coordinate keys must go through its
  // whole transform to land on the given screen points.
  CEntity root;
  root.SetXY(40, -20);
  root.SetAngle(0.7f);
  root.SetScaleX(2);
  root.SetScaleY(0.5f);
  target->AttachTo(&root);
  effector->SetKeysMode(CAnimationEffector::KEYS_SCREEN_COORDINATES);
  SetKeys(CAnimationEffector::TRACK_X, {{0, 100}, {1, 200}});
  SetKeys(CAnimationEffector::TRACK_Y, {{0, 50}, {1, 150}});
  effector->Play();
  EXPECT_NEAR(target->GetScrX(), 100, 1e-3);
  EXPECT_NEAR(target->GetScrY(), 50, 1e-3);
  manager.Update(0.5f);
  EXPECT_NEAR(target->GetScrX(), 150, 1e-3);
  EXPECT_NEAR(target->GetScrY(), 100, 1e-3);
  // root lives on the stack and ends with the test, so the target is taken off it first.
  target->Detach();
}

TEST_F(KeyframeTest, WrongTrackNumbersAndTimelessKeysAreRefused) {
  // Tracks are numbered 1 to kTrackCount, so 0 and 8 are refused, each with a warning row. The
  // same goes for the other bad track numbers and for the keys without a time below.
  effector->SetKey(0, 1, 1);
  effector->SetKey(8, 1, 1);
  effector->RemoveKeyAt(-3, 0);
  effector->SetSmoothMode(99, false);
  EXPECT_FALSE(effector->IsSmoothMode(8));
  // A refused SetSmoothMode leaves valid tracks smooth, which is their default.
  EXPECT_TRUE(effector->IsSmoothMode(CAnimationEffector::TRACK_SCALE_Y));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  effector->SetKey(CAnimationEffector::TRACK_X, nan, 1);
  effector->SetKey(CAnimationEffector::TRACK_X, nan, 2);
  // A row that comes again is counted; the count comes before the next row.
  GameLog::Instance().Info("checked");
  EXPECT_EQ(WarningRows().size(), 7u);
  // No refused key counts toward the length, so it stays 0.
  EXPECT_FLOAT_EQ(effector->GetAnimationTime(), 0);
  for (int track = 1; track <= CAnimationEffector::kTrackCount; ++track) EXPECT_TRUE(effector->GetKeys(track).empty());
  // Many keys set at once without a time are one row, however many.
  effector->SetKeys(CAnimationEffector::TRACK_X, std::vector<CAnimationEffector::SKey>(100000, {nan, 1}));
  GameLog::Instance().Info("checked");
  ASSERT_EQ(WarningRows().size(), 8u);
  EXPECT_NE(WarningRows().back().find("100000 keys have no time"), std::string::npos) << WarningRows().back();
  EXPECT_TRUE(effector->GetKeys(CAnimationEffector::TRACK_X).empty());
  effector->Play();
  RunX(0.1f, 2);
  // With every key refused there is nothing to write, and x stays 0.
  EXPECT_FLOAT_EQ(target->GetX(), 0);

  // A key of the same time replaces the earlier one; removing takes it out.
  SetKeys(CAnimationEffector::TRACK_X, {{1, 1}, {2, 2}, {1, 3}});
  effector->RemoveKeyAt(CAnimationEffector::TRACK_X, 2);
  ASSERT_EQ(effector->GetKeys(CAnimationEffector::TRACK_X).size(), 1u);
  EXPECT_FLOAT_EQ(effector->GetKeys(CAnimationEffector::TRACK_X)[0].value, 3);
  // Removing the key at 2 leaves the length at 2, as erasing does.
  EXPECT_FLOAT_EQ(effector->GetAnimationTime(), 2);

  // Keys past the latest one are appended; any other key still replaces one
  // of its time, wherever it stands, also after keys were removed or erased.
  const auto values = [this] {
    std::vector<float> found;
    for (const auto& key : effector->GetKeys(CAnimationEffector::TRACK_Y)) found.push_back(key.value);
    return found;
  };
  SetKeys(CAnimationEffector::TRACK_Y, {{1, 1}, {2, 2}, {3, 3}, {2, 4}, {0, 5}, {3, 6}});
  EXPECT_EQ(values(), (std::vector<float>{1, 4, 5, 6}));
  effector->RemoveKeyAt(CAnimationEffector::TRACK_Y, 3);
  SetKeys(CAnimationEffector::TRACK_Y, {{3, 7}, {0, 8}});
  EXPECT_EQ(values(), (std::vector<float>{1, 4, 7, 8}));
  effector->EraseAllKeys();
  // After an erase, a second key at time 1 still replaces the first, leaving the one value 10.
  SetKeys(CAnimationEffector::TRACK_Y, {{1, 9}, {1, 10}});
  EXPECT_EQ(values(), (std::vector<float>{10}));
}

TEST_F(KeyframeTest, KeysSetAtOnceAreThoseSetOneByOne) {
  // The cases cover reversed and repeated times, times before 0, -0 against 0, NaN, both
  // infinities and an empty batch. Each is run on top of keys already set.
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::vector<float> before, times;
  };
  const Case cases[] = {
      {{}, {3, 2, 1, 0, -1}},
      {{}, {0, 1, 2, 1, 0, 3, 3}},
      {{0, 1, 2, 3}, {3, 2, 1, 0}},
      {{0, 1, 2, 3}, {4, 5, 1, 6, 5}},
      {{0}, {-0.0f, nan, inf, -inf, 0, inf}},
      {{5}, {1, 1, 1, 5, 5}},
      {{2, 1}, {}},
  };
  for (const Case& c : cases) {
    CAnimationEffector oneByOne, atOnce;
    std::vector<CAnimationEffector::SKey> keys;
    for (float time : c.before) {
      oneByOne.SetKey(CAnimationEffector::TRACK_X, time, -time);
      atOnce.SetKey(CAnimationEffector::TRACK_X, time, -time);
    }
    for (float time : c.times) {
      // Each key's value is its index in the batch, so a replaced or dropped key shows in the
      // comparison.
      const float value = static_cast<float>(keys.size());
      oneByOne.SetKey(CAnimationEffector::TRACK_X, time, value);
      keys.push_back({time, value});
    }
    atOnce.SetKeys(CAnimationEffector::TRACK_X, keys);
    // An ASSERT inside the lambda only returns from the lambda, so a size mismatch skips just the
    // element checks.
    const auto same = [&] {
      const auto& expected = oneByOne.GetKeys(CAnimationEffector::TRACK_X);
      const auto& got = atOnce.GetKeys(CAnimationEffector::TRACK_X);
      ASSERT_EQ(got.size(), expected.size()) << testing::PrintToString(c.times);
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].time, expected[i].time) << i;
        // -0 and 0 compare equal, so the sign bit is checked apart from the time.
        EXPECT_EQ(std::signbit(got[i].time), std::signbit(expected[i].time)) << i;
        EXPECT_EQ(got[i].value, expected[i].value) << i;
      }
      EXPECT_EQ(atOnce.GetAnimationTime(), oneByOne.GetAnimationTime());
    };
    same();
    // Set again one by one, each key replaces its own: the keys set at once
    // are known to later keys as any other.
    for (const CAnimationEffector::SKey& key : keys) {
      // Adding 0.5 makes each replacement visible; if a key set at once could not be found by a
      // later SetKey, a duplicate would appear instead.
      oneByOne.SetKey(CAnimationEffector::TRACK_X, key.time, key.value + 0.5f);
      atOnce.SetKey(CAnimationEffector::TRACK_X, key.time, key.value + 0.5f);
    }
    same();
  }
}

TEST_F(KeyframeTest, WithoutATargetNothingChangesAndNothingEnds) {
  effector->Detach();
  SetKeys(CAnimationEffector::TRACK_X, {{0, 0}, {1, 10}});
  effector->Play();
  // With no target, Play leaves the effector paused at once.
  EXPECT_TRUE(effector->IsPaused());
  effector->Go();
  // Go, SetToFinish and Go again move the clock to the end at 1. The later updates of 5 s write
  // nothing, never pause the effector and leave the clock at 1.
  effector->SetToFinish();  // no target to set: only the clock moves
  effector->Go();
  RunX(5, 3);
  EXPECT_FLOAT_EQ(target->GetX(), 0);
  EXPECT_FALSE(effector->IsPaused());
  EXPECT_FLOAT_EQ(effector->GetCurrentTime(), 1);
}

TEST_F(KeyframeTest, TargetDestroyedMidRunTakesTheEffectorWithIt) {
  SetKeys(CAnimationEffector::TRACK_X, {{0, 0}, {1, 10}});
  effector->SetDestroysOnEnd(true);
  effector->Play();
  RunX(0.25f, 1);
  // Destroying the target destroys the effector with it. The later updates, one of them well past
  // the end, must not touch it, and the manager ends up empty.
  target->Destroy();
  EXPECT_TRUE(effector->IsDestroyed());
  manager.Update(0.25f);
  manager.Update(5);
  EXPECT_TRUE(manager.GetEntities().empty());
}

TEST_F(KeyframeTest, TargetDeletedByAnotherOwnerLeavesTheEffectorInert) {
  // This target is never registered with the manager; its plain delete still detaches the
  // effector, leaving no parent. The update past the end then neither writes nor pauses.
  auto* owned = new CEntity();
  effector->AttachTo(owned);
  SetKeys(CAnimationEffector::TRACK_X, {{0, 0}, {1, 10}});
  effector->Play();
  manager.Update(0.25f);
  EXPECT_FLOAT_EQ(owned->GetX(), 2.5f);
  delete owned;
  EXPECT_EQ(effector->GetParent(), nullptr);
  manager.Update(5);
  EXPECT_FALSE(effector->IsPaused());
}

}  // namespace
}  // namespace entity_test
