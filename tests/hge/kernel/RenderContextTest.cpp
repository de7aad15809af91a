/*
 * Covers CRenderContext's frame counter, which starts at 0, counts 1 to 1000 and then wraps to 1.
 * It also covers the owned state stack, which starts empty and hands out zeroed states, and the
 * static Current() lookup, where an override context wins over the application context.
 */
#include <gtest/gtest.h>

#include "hge/RenderContext.h"

namespace {

using Kestrum::CRenderContext;

TEST(RenderContext, FrameNumberCyclesFromOneToAThousand) {
  CRenderContext context;
  EXPECT_EQ(context.GetFrameId(), 0);
  for (int i = 1; i <= 1000; ++i) {
    context.NextFrameId();
    ASSERT_EQ(context.GetFrameId(), i);
  }
  // After 1000 the counter goes back to 1, not 0, so 0 is only ever seen before the first
  // NextFrameId.
  context.NextFrameId();
  EXPECT_EQ(context.GetFrameId(), 1);
  context.NextFrameId();
  EXPECT_EQ(context.GetFrameId(), 2);
}

TEST(RenderContext, StateStackOwnsItsStates) {
  CRenderContext context;
  EXPECT_EQ(context.TopState(), nullptr);
  context.PopState();  // nothing to pop
  Kestrum::CRenderState* first = context.PushState();
  EXPECT_EQ(first->mX, 0.0f);
  EXPECT_EQ(first->mHeight, 0.0f);
  Kestrum::CRenderState* second = context.PushState();
  EXPECT_EQ(context.TopState(), second);
  context.PopState();
  EXPECT_EQ(context.TopState(), first);
  context.PushState();  // left for the destructor to delete
  EXPECT_EQ(context.StateCount(), 2u);
}

TEST(RenderContext, OverrideTakesPrecedenceOverTheApplicationContext) {
  EXPECT_EQ(CRenderContext::Current(), nullptr);
  CRenderContext application, override;
  CRenderContext::SetApplicationContext(&application);
  EXPECT_EQ(CRenderContext::Current(), &application);
  CRenderContext::SetOverrideContext(&override);
  EXPECT_EQ(CRenderContext::Current(), &override);
  CRenderContext::SetOverrideContext(nullptr);
  CRenderContext::SetApplicationContext(nullptr);
  EXPECT_EQ(CRenderContext::Current(), nullptr);
}

}  // namespace
