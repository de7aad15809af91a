#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "RecordingHGE.h"
#include "hge/hgeAnimation.h"

namespace {

using drawtest::RecordingHGE;

class AnimationTest : public testing::Test {
 protected:
  RecordingHGE hge;
  // The grid wraps at the source width (256), the coordinates use the
  // surface size (512 x 256).
  TextureHandle tex = hge.AddTexture(512, 256, 256, 200);

  // Top-left texel of the frame shown now.
  std::pair<float, float> Shown(hgeAnimation& a) {
    a.Render(0, 0);
    const QuadVertex& v = hge.quads.back().v[0];
    return {v.tx * 512, v.ty * 256};
  }
};

TEST_F(AnimationTest, FrameGridWrapsAtTheSourceWidthFromTheRectangleEdge) {
  hgeAnimation a(tex, 10, 10, 32, 16, 64, 40);
  const std::pair<float, float> expected[] = {{32, 16},  {96, 16}, {160, 16}, {224, 16},
                                              {32, 56},  {96, 56}, {160, 56}, {224, 56},
                                              {32, 96},  {96, 96}};
  for (int n = 0; n < 10; ++n) {
    a.SetFrame(n);
    EXPECT_EQ(Shown(a), expected[n]) << "frame " << n;
  }
  // Indices wrap modulo the frame count, negative ones too.
  hgeAnimation five(tex, 5, 10, 0, 0, 64, 40);
  five.SetFrame(-1);
  EXPECT_EQ(five.GetFrame(), 4);
  five.SetFrame(7);
  EXPECT_EQ(five.GetFrame(), 2);
  five.SetFrame(-11);
  EXPECT_EQ(five.GetFrame(), 4);
}

TEST_F(AnimationTest, EveryModeStepsThroughItsSequence) {
  struct Case {
    int mode;
    int first;
    std::vector<int> frames;     // after each one-frame update
    int stopsAfter;              // update after which playing is false; 0 = never
  };
  const Case cases[] = {
      {0, 0, {1, 2, 2, 2, 2, 2}, 3},
      {1, 2, {1, 0, 0, 0, 0, 0}, 3},
      {2, 0, {1, 2, 1, 0, 0, 0}, 5},
      {3, 2, {1, 0, 1, 2, 2, 2}, 5},
      {4, 0, {1, 2, 0, 1, 2, 0}, 0},
      {5, 2, {1, 0, 2, 1, 0, 2}, 0},
      {6, 0, {1, 2, 1, 0, 1, 2}, 0},
      {7, 2, {1, 0, 1, 2, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    hgeAnimation a(tex, 3, 1, 0, 0, 64, 40);
    a.SetMode(c.mode);
    a.Play();
    EXPECT_EQ(a.GetFrame(), c.first);
    a.Update(5.0f);  // the first update after Play never advances
    EXPECT_EQ(a.GetFrame(), c.first);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      a.Update(1.0f);
      EXPECT_EQ(a.GetFrame(), c.frames[i]) << "update " << i + 1;
      bool shouldPlay = c.stopsAfter == 0 || static_cast<int>(i) + 1 < c.stopsAfter;
      EXPECT_EQ(a.IsPlaying(), shouldPlay) << "update " << i + 1;
    }
  }
}

TEST_F(AnimationTest, TimingAndControl) {
  hgeAnimation a(tex, 8, 10, 0, 0, 64, 40);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(a.GetMode(), hgeAnimation::LOOP);
  a.Play();
  a.Update(0.25f);
  EXPECT_EQ(a.GetFrame(), 0);
  a.Update(0.25f);
  EXPECT_EQ(a.GetFrame(), 2);
  a.Update(0.06f);  // 0.05 carried over
  EXPECT_EQ(a.GetFrame(), 3);

  a.Stop();
  a.Update(1.0f);
  EXPECT_EQ(a.GetFrame(), 3);
  a.Rewind(true);
  EXPECT_EQ(a.GetFrame(), 7);
  EXPECT_FALSE(a.IsPlaying());
  a.Resume();
  a.Update(0.1f);
  EXPECT_EQ(a.GetFrame(), 0);

  // SetMode restarts the direction and frame but leaves playing alone.
  a.Stop();
  a.SetMode(hgeAnimation::REVERSE | hgeAnimation::LOOP);
  EXPECT_EQ(a.GetFrame(), 7);
  EXPECT_FALSE(a.IsPlaying());

  a.SetFrames(4);
  EXPECT_EQ(a.GetFrame(), 7);  // the frame stays until the next step
  EXPECT_FLOAT_EQ(a.GetSpeed(), 10.0f);
}

TEST_F(AnimationTest, FlipsAndRectangleSurviveFrameChanges) {
  hgeAnimation a(tex, 4, 10, 0, 0, 64, 40);
  a.SetFlip(true, false);
  a.SetFrame(1);
  a.Render(0, 0);
  const TexturedQuad& q = hge.quads.back();
  EXPECT_FLOAT_EQ(q.v[0].tx * 512, 128);
  EXPECT_FLOAT_EQ(q.v[1].tx * 512, 64);

  a.SetTextureRect(0, 100, 32, 20);
  EXPECT_EQ(Shown(a), std::make_pair(32.0f * 2, 100.0f));  // still frame 1, flipped: right edge
}

TEST_F(AnimationTest, SpeedsThatCannotStepNeverHang) {
  hgeAnimation a(tex, 4, 10, 0, 0, 64, 40);
  a.Play();
  a.Update(0);

  a.SetSpeed(0);
  EXPECT_EQ(a.GetSpeed(), 0.0f);
  a.Update(100.0f);
  EXPECT_EQ(a.GetFrame(), 0);
  EXPECT_TRUE(hge.log.empty());

  for (float fps : {-5.0f, 1e38f * 10}) {
    hge.log.clear();
    a.SetSpeed(fps);
    a.Update(100.0f);
    EXPECT_EQ(a.GetFrame(), 0);
    EXPECT_EQ(hge.log.size(), 1u) << fps;
  }

  // A frame time too small to lower the accumulated time.
  a.SetSpeed(1e30f);
  a.Update(1.0f);
  EXPECT_TRUE(a.IsPlaying());
}

// The stepping the animation must match: one frame per pass, each end as its
// mode says, the time drained to below one frame time.
struct SteppedByPasses {
  int frames, mode, frame, delta = 1;
  float speed, since = -1.0f;
  bool playing = true;

  SteppedByPasses(int frameCount, int playMode, float fps)
      : frames(frameCount), mode(playMode), speed(1.0f / fps) {
    delta = (mode & hgeAnimation::REVERSE) ? -1 : 1;
    frame = delta < 0 ? frames - 1 : 0;
  }
  void Step() {
    if (frame + delta == frames) {
      if (mode == 0 || mode == 3) playing = false;
      if (mode == 2 || mode == 6 || mode == 7) delta = -delta;
    } else if (frame + delta < 0) {
      if (mode == 1 || mode == 2) playing = false;
      if (mode == 3 || mode == 6 || mode == 7) delta = -delta;
    }
    if (playing) frame = ((frame + delta) % frames + frames) % frames;
  }
  void Update(float dt) {
    if (!playing) return;
    since = since == -1.0f ? 0.0f : since + dt;
    while (since >= speed) {
      since -= speed;
      Step();
    }
  }
};

// Each run between the ends is one move and whole rounds are skipped; the
// frames seen are those of the pass-by-pass stepping, for every mode (and a
// mode of no known bits), frame counts with one and two frames, a frame left
// beyond a lowered frame count, and from below one to thousands of steps an
// update. The speeds are such that the time is drained exactly either way.
TEST_F(AnimationTest, ManyStepsAtOnceLandWhereStepByStepDoes) {
  const float updates[] = {0.015625f, 0.25f, 1.5f, 0.5f, 7.75f, 3.0f, 0.0625f, 2.375f, 1.0f, 5.5f};
  for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 12}) {
    for (int frames : {1, 2, 3, 7, 40}) {
      for (float fps : {1.0f, 4.0f, 16.0f, 256.0f, 4096.0f}) {
        for (int lowered : {0, 2}) {
          SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << frames << " frames at " << fps
                                          << " fps, lowered to " << lowered);
          hgeAnimation a(tex, frames, fps, 0, 0, 64, 40);
          a.SetMode(mode);
          a.Play();
          SteppedByPasses expected(frames, mode, fps);
          for (int pass = 0; pass < 3; ++pass) {
            for (size_t i = 0; i < std::size(updates); ++i) {
              if (lowered && pass == 1 && i == 0 && frames > lowered) {
                a.SetFrames(lowered);
                expected.frames = lowered;
              }
              a.Update(updates[i]);
              expected.Update(updates[i]);
              ASSERT_EQ(a.GetFrame(), expected.frame) << "pass " << pass << ", update " << i;
              ASSERT_EQ(a.IsPlaying(), expected.playing) << "pass " << pass << ", update " << i;
            }
          }
          // The frame shown is the frame reached (unless it is beyond the
          // lowered count, where the animation stopped before).
          if (a.GetFrame() < a.GetFrames()) {
            const std::pair<float, float> shown = Shown(a);
            a.SetFrame(a.GetFrame());
            EXPECT_EQ(Shown(a), shown);
          }
        }
      }
    }
  }
  // Frame rates that are no binary fraction, one step or none an update.
  for (float fps : {10.0f, 24.0f, 25.0f, 30.0f}) {
    hgeAnimation a(tex, 5, fps, 0, 0, 64, 40);
    a.SetMode(hgeAnimation::PINGPONG | hgeAnimation::LOOP);
    a.Play();
    SteppedByPasses expected(5, hgeAnimation::PINGPONG | hgeAnimation::LOOP, fps);
    for (int i = 0; i < 600; ++i) {
      a.Update(1.0f / 60);
      expected.Update(1.0f / 60);
      ASSERT_EQ(a.GetFrame(), expected.frame) << fps << " fps, update " << i;
    }
  }
}

// Frame rates and times far past what a frame shows still give a frame of
// the grid in one go, and a time that no count of frames fits gives none.
TEST_F(AnimationTest, HugeSpeedsAndTimesStaySound) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  const float big = std::numeric_limits<float>::max();
  for (int mode : {0, 3, 4, 6, 7}) {
    for (float fps : {16777216.0f, 8589934592.0f, 1e30f, big, -big, inf, -inf, nan}) {
      for (float dt : {1.0f / 60, 1e30f, big, inf, nan, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << fps << " fps, updates of " << dt);
        hgeAnimation a(tex, 2147483647, fps, 0, 0, 64, 40);
        a.SetMode(mode);
        a.Play();
        for (int i = 0; i < 4; ++i) {
          a.Update(dt);
          ASSERT_GE(a.GetFrame(), 0);
        }
      }
    }
  }
  // 2^24 frames a second for one second on a loop of 7 frames.
  hgeAnimation a(tex, 7, 16777216.0f, 0, 0, 64, 40);
  a.Play();
  a.Update(0);
  a.Update(1.0f);
  EXPECT_EQ(a.GetFrame(), (1 << 24) % 7);
}

TEST_F(AnimationTest, DegenerateGridsShowOneColumn) {
  // No source width (a blank or failed texture): every frame in one column.
  TextureHandle blank = hge.AddTexture(64, 64, 0, 0);
  hgeAnimation a(blank, 3, 10, 8, 4, 16, 16);
  EXPECT_EQ(Shown(a), std::make_pair(8.0f * 512 / 64, 4.0f * 256 / 64));
  a.SetFrame(2);
  a.Render(0, 0);
  EXPECT_FLOAT_EQ(hge.quads.back().v[0].tx * 64, 8);
  EXPECT_FLOAT_EQ(hge.quads.back().v[0].ty * 64, 36);

  // Narrower than one texel.
  hgeAnimation thin(tex, 3, 10, 0, 0, 0.5f, 10);
  thin.SetFrame(1);

  // A frame count below one is one frame, with a log row.
  hge.log.clear();
  hgeAnimation none(tex, 0, 10, 0, 0, 64, 40);
  EXPECT_EQ(none.GetFrames(), 1);
  none.SetFrame(5);
  EXPECT_EQ(none.GetFrame(), 0);
  none.SetFrames(-3);
  EXPECT_EQ(none.GetFrames(), 1);
  none.Play();
  none.Update(0);
  none.Update(1.0f);
  EXPECT_EQ(none.GetFrame(), 0);
  EXPECT_EQ(hge.log.size(), 2u);
}

}  // namespace
