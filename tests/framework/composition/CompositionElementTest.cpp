// Composition elements: frame synchronisation over the life-time window,
// drawing threshold and colour, matrices computed once per rendered frame,
// rewinding, and parent elements.
#include <memory>
#include <vector>

#include "tests/framework/composition/CompositionTestSupport.h"

namespace entity_test {
namespace {

TEST_F(CompositionTest, SynchronisedFramesSpreadOverTheWindow) {
  struct Case {
    float time;
    bool shown;
    int forward, reverse;
  };
  const Case cases[] = {{0.5f, false, -1, -1}, {1, true, 0, 9}, {2, true, 5, 5},
                        {2.9f, true, 9, 0},    {3, true, 9, 0}, {4, true, 9, 0}};
  for (bool reverse : {false, true}) {
    CCompositionElement element(Frames(10));
    element.GetTexture()->SetMode(reverse ? hgeAnimation::REVERSE : hgeAnimation::FORWARD);
    element.GetEffector()->SetLifeTime(1, 3);
    element.SetFrameSynchronizationActive(true);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.time);
      element.SetCurrentTime(c.time);
      EXPECT_EQ(element.IsOwnVisible(), c.shown);
      EXPECT_TRUE(element.CEntity::IsVisible());  // the entity's own flag is not the window's
      if (c.shown) {
        EXPECT_EQ(element.GetTexture()->GetFrame(), reverse ? c.reverse : c.forward);
      }
    }
  }

  // A looping animation runs by itself instead.
  CCompositionElement looping(Frames(10));
  looping.GetTexture()->SetMode(hgeAnimation::LOOP);
  looping.GetTexture()->Play();
  looping.SetFrameSynchronizationActive(true);
  looping.Update(0);
  looping.Update(0.25f);
  EXPECT_EQ(looping.GetTexture()->GetFrame(), 2);
}

TEST_F(CompositionTest, DrawsWithItsOpacityAboveTheThreshold) {
  CCompositionElement element(Frames(4));
  element.SetOpacityFactor(0.5f);
  element.SetOpacity(0.019f);
  element.Render();
  EXPECT_TRUE(kernel.quads.empty());
  element.SetOpacity(0.02f);
  element.Render();
  ASSERT_EQ(kernel.quads.size(), 1u);
  for (const QuadVertex& v : kernel.quads[0].v) EXPECT_EQ(v.color, 0x02FFFFFFu);

  element.SetOpacity(1);
  element.SetBlendColor(0x80FF0000);
  element.Render();
  ASSERT_EQ(kernel.quads.size(), 2u);
  EXPECT_EQ(kernel.quads[1].v[2].color, 0x40FF0000u);
}

TEST_F(CompositionTest, MatricesAreComputedOncePerFrameAndFollowTheParentElement) {
  CCompositionElement parent(Frames(1)), child(Frames(1));
  child.SetParentElement(&parent);
  child.SetXY(10, 20);
  child.SetHotSpot(8, 8);
  child.Render();
  EXPECT_FLOAT_EQ(kernel.quads.back().v[0].x, 2);
  EXPECT_FLOAT_EQ(kernel.quads.back().v[2].y, 28);
  EXPECT_EQ(child.GetMatrixFrame(), context.GetFrameId());

  // Within one frame a second draw reuses the matrix.
  child.SetX(50);
  child.Render();
  EXPECT_FLOAT_EQ(kernel.quads.back().v[0].x, 2);

  context.NextFrameId();
  child.Render();
  EXPECT_FLOAT_EQ(kernel.quads.back().v[0].x, 42);

  // Moving only the parent element moves the child; its local matrix stays.
  const CAffineMatrix local = child.GetLocalMatrix();
  parent.SetXY(100, 0);
  parent.SetAngle(3.14159265f);
  context.NextFrameId();
  child.Render();
  EXPECT_FLOAT_EQ(child.GetLocalMatrix().tx, local.tx);
  EXPECT_NEAR(kernel.quads.back().v[0].x, 100 - 42, 1e-3);
  EXPECT_NEAR(kernel.quads.back().v[0].y, -12, 1e-3);
  EXPECT_EQ(child.GetMatrixFrame(), context.GetFrameId());

  // Nothing moves: the matrix is not recomputed and says so.
  context.NextFrameId();
  child.Render();
  EXPECT_EQ(child.GetMatrixFrame(), context.GetFrameId() - 1);

  // Without a render context nothing is recomputed.
  Kestrum::CRenderContext::SetOverrideContext(nullptr);
  child.SetX(0);
  child.Render();
  EXPECT_NEAR(kernel.quads.back().v[0].x, 100 - 42, 1e-3);
}

TEST_F(CompositionTest, RewindGoesToTheEndFrameAndValues) {
  for (bool reverse : {false, true}) {
    CCompositionElement element(Frames(6));
    element.GetTexture()->SetMode(reverse ? hgeAnimation::REVERSE : hgeAnimation::FORWARD);
    element.GetTexture()->SetFrame(3);
    element.GetEffector()->SetKey(CAnimationEffector::TRACK_X, 0, 0);
    element.GetEffector()->SetKey(CAnimationEffector::TRACK_X, 1, 10);
    element.GetEffector()->SetLifeTime(0, 0.5f);
    element.Rewind(true);
    EXPECT_EQ(element.GetTexture()->GetFrame(), reverse ? 0 : 5);
    EXPECT_FLOAT_EQ(element.GetX(), 10);
    EXPECT_FALSE(element.IsOwnVisible());  // the window is applied through the element's own flag
    EXPECT_FALSE(element.GetEffector()->IsPaused());
    element.Rewind(false);
    EXPECT_EQ(element.GetTexture()->GetFrame(), reverse ? 5 : 0);
    EXPECT_FLOAT_EQ(element.GetX(), 0);
    EXPECT_TRUE(element.IsOwnVisible());
  }
  EXPECT_FALSE(CAnimationEffectorEx::IsCompositionMode());

  // An effector a script moved onto an entity that is no element shows its
  // window through that entity's visible flag, even run by the element.
  RecordingEntity other("other", log);
  CCompositionElement element(nullptr);
  element.GetEffector()->AttachTo(&other);
  element.GetEffector()->SetLifeTime(1, 2);
  const std::pair<float, bool> steps[] = {{0.5f, false}, {1.5f, true}};
  for (const auto& [time, shown] : steps) {
    element.SetCurrentTime(time);
    EXPECT_EQ(other.IsVisible(), shown) << time;
    EXPECT_TRUE(element.IsOwnVisible());
  }
  element.Rewind(false);
  EXPECT_FALSE(other.IsVisible());
}

TEST_F(CompositionTest, ParentElementCyclesAreRefusedAndAGoneParentIsForgotten) {
  CCompositionElement a(nullptr), b(nullptr);
  a.SetName("a");
  b.SetName("b");
  auto c = std::make_unique<CCompositionElement>(nullptr);
  EXPECT_TRUE(b.SetParentElement(&a));
  EXPECT_TRUE(c->SetParentElement(&b));
  EXPECT_FALSE(a.SetParentElement(c.get()));
  EXPECT_FALSE(a.SetParentElement(&a));
  EXPECT_EQ(a.GetParentElement(), nullptr);
  EXPECT_EQ(WarningRows().size(), 2u);
  c->Render();  // ends

  auto d = std::make_unique<CCompositionElement>(nullptr);
  a.SetParentElement(d.get());
  d.reset();
  EXPECT_EQ(a.GetParentElement(), nullptr);
  context.NextFrameId();
  c->Render();
}

}  // namespace
}  // namespace entity_test
