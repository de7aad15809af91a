// The rules both devices share (argument checks, handles, targets, reset),
// exercised on the recording device.
#include <gtest/gtest.h>

#include "port/gfx/MipChain.h"
#include "port/gfx/fake/RecordingDevice.h"

namespace port::gfx::test {
namespace {

// The back buffer is 16 x 8. depth asks for the automatic 16-bit depth buffer that GetDepthStencil
// returns in the tests below.
PresentParams SmallParams(bool depth = false) {
  PresentParams p;
  p.bbWidth = 16;
  p.bbHeight = 8;
  p.autoDepth16 = depth;
  return p;
}

struct Streams {
  Buffer* vertices = nullptr;
  Buffer* indices = nullptr;
};

// The vertex buffer holds eight vertices. Indices are 16-bit, so the index buffer takes two bytes
// per value. Creation and lock results are not checked, so callers rely on them succeeding. The
// streams, indices with base 0 and vertex format are left bound for drawing.
Streams MakeStreams(IDevice& device, std::vector<uint16_t> indexValues) {
  Streams s;
  device.CreateVertexBuffer(8 * kQuadVertexStride, kQuadVertexFvf, &s.vertices);
  device.CreateIndexBuffer(static_cast<uint32_t>(indexValues.size() * 2), fmt::Index16, &s.indices);
  void* p = nullptr;
  device.LockBuffer(s.indices, 0, 0, &p);
  std::copy(indexValues.begin(), indexValues.end(), static_cast<uint16_t*>(p));
  device.UnlockBuffer(s.indices);
  device.SetStreamSource(s.vertices, kQuadVertexStride);
  device.SetIndices(s.indices, 0);
  device.SetVertexShader(kQuadVertexFvf);
  return s;
}

TEST(DeviceRules, DrawsReadOnlyWhatTheStreamsHold) {
  fake::RecordingDevice device(SmallParams());
  const Streams s = MakeStreams(device, {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 8});
  // Draw calls are refused outside BeginScene/EndScene before any range check.
  ASSERT_EQ(result::InvalidCall, device.DrawPrimitive(prim::TriangleList, 0, 1)) << "outside a scene";
  device.BeginScene();
  // Three triangles read the first nine indices, whose largest is 6, inside the eight vertices.
  EXPECT_EQ(result::Ok, device.DrawIndexedPrimitive(prim::TriangleList, 0, 8, 0, 3));
  // Four triangles read all twelve indices, including 8.
  EXPECT_EQ(result::InvalidCall, device.DrawIndexedPrimitive(prim::TriangleList, 0, 9, 0, 4))
      << "index 8 of an 8-vertex stream";
  // Starting at index 6, nine indices would reach entry 15 of a twelve-entry buffer.
  EXPECT_EQ(result::InvalidCall, device.DrawIndexedPrimitive(prim::TriangleList, 0, 8, 6, 3))
      << "indices past the index buffer";
  // With base 2 every index grows by two, so the nine indices accepted above now reach vertex 8.
  device.SetIndices(s.indices, 2);
  EXPECT_EQ(result::InvalidCall, device.DrawIndexedPrimitive(prim::TriangleList, 0, 8, 0, 3))
      << "base vertex pushes index 7 past the stream";
  // A strip of four triangles needs six vertices, 2 to 7, which fits exactly. The list below needs
  // vertices 6 to 8.
  EXPECT_EQ(result::Ok, device.DrawPrimitive(prim::TriangleStrip, 2, 4));
  EXPECT_EQ(result::InvalidCall, device.DrawPrimitive(prim::TriangleList, 6, 1));
  EXPECT_EQ(result::InvalidCall, device.DrawPrimitive(99, 0, 1)) << "unknown primitive";

  void* p = nullptr;
  device.LockBuffer(s.vertices, 0, 0, &p);
  // A vertex buffer stays locked between LockBuffer and UnlockBuffer, and drawing from it is
  // refused in that time.
  EXPECT_EQ(result::InvalidCall, device.DrawPrimitive(prim::LineList, 0, 1)) << "stream locked";
  device.UnlockBuffer(s.vertices);
  device.SetVertexShader(fvf::XyzRhw | fvf::Diffuse);
  EXPECT_EQ(result::InvalidCall, device.DrawPrimitive(prim::LineList, 0, 1)) << "another vertex format";
  device.SetVertexShader(kQuadVertexFvf);
  device.SetStreamSource(s.vertices, 28);
  EXPECT_EQ(result::InvalidCall, device.DrawPrimitive(prim::LineList, 0, 1)) << "another stride";
  // Only the two draws that returned Ok, the indexed one and the strip, are counted. Every refused
  // call draws nothing.
  EXPECT_EQ(2u, device.FlushCount());
  EXPECT_EQ(result::InvalidCall, device.BeginScene()) << "a scene in a scene";
  EXPECT_EQ(result::Ok, device.EndScene());
  EXPECT_EQ(result::InvalidCall, device.EndScene());
}

TEST(DeviceRules, HandlesAreCheckedAndReleasedObjectsLetGo) {
  fake::RecordingDevice device(SmallParams());
  fake::RecordingDevice other(SmallParams());
  Texture* texture = nullptr;
  Texture* target = nullptr;
  Surface* depth = nullptr;
  Surface* targetSurface = nullptr;
  Texture* foreign = nullptr;
  device.CreateTexture(4, 4, 1, 0, fmt::A8R8G8B8, pool::Managed, &texture);
  device.CreateTexture(16, 8, 1, usage::RenderTarget, fmt::X8R8G8B8, pool::Default, &target);
  device.CreateDepthSurface16(16, 8, &depth);
  other.CreateTexture(4, 4, 1, 0, fmt::A8R8G8B8, pool::Managed, &foreign);
  ASSERT_EQ(result::Ok, device.GetSurfaceLevel(target, &targetSurface));
  // GetSurfaceLevel gives a surface only for textures created as render targets.
  EXPECT_EQ(result::InvalidCall, device.GetSurfaceLevel(texture, &targetSurface)) << "not a render target";

  device.SetTexture(0, texture);
  device.SetTexture(1, target);
  ASSERT_EQ(result::Ok, device.SetRenderTarget(targetSurface, depth));
  // Releasing a bound texture unbinds it from its stage. When it is also the current target,
  // colour drawing falls back to the back buffer.
  ASSERT_EQ(result::Ok, device.ReleaseTexture(target));
  EXPECT_EQ(nullptr, device.BoundTexture(1));
  EXPECT_EQ(Surface::Kind::BackBuffer, device.ColourTarget()->kind()) << "drawing goes back to the screen";
  ASSERT_EQ(result::Ok, device.ReleaseSurface(depth));
  EXPECT_EQ(nullptr, device.DepthTarget());
  ASSERT_EQ(result::Ok, device.ReleaseTexture(texture));
  EXPECT_EQ(nullptr, device.BoundTexture(0));

  LockedRect locked;
  SurfaceDesc desc;
  // After release, the handle is refused by every call, and so is the surface taken from it.
  EXPECT_EQ(result::InvalidCall, device.ReleaseTexture(texture)) << "released twice";
  EXPECT_EQ(result::InvalidCall, device.SetTexture(0, texture));
  EXPECT_EQ(result::InvalidCall, device.LockRect(texture, nullptr, 0, &locked));
  EXPECT_EQ(result::InvalidCall, device.GetLevelDesc(texture, &desc));
  EXPECT_EQ(result::InvalidCall, device.SetRenderTarget(targetSurface, nullptr));
  EXPECT_EQ(result::InvalidCall, device.ReleaseSurface(depth));
  // A texture is accepted only by the device that created it.
  EXPECT_EQ(result::InvalidCall, device.SetTexture(0, foreign)) << "another device's texture";
  // Stages run from 0 to kMaxStages - 1, and the stage is checked even when the texture is null.
  EXPECT_EQ(result::InvalidCall, device.SetTexture(kMaxStages, nullptr));
}

TEST(DeviceRules, TargetsAndViewports) {
  fake::RecordingDevice device(SmallParams(true));
  Texture* target = nullptr;
  Surface* targetSurface = nullptr;
  Surface* autoDepth = nullptr;
  Surface* smallDepth = nullptr;
  device.CreateTexture(8, 4, 1, usage::RenderTarget, fmt::X8R8G8B8, pool::Default, &target);
  device.GetSurfaceLevel(target, &targetSurface);
  ASSERT_EQ(result::Ok, device.GetDepthStencil(&autoDepth));
  device.CreateDepthSurface16(4, 4, &smallDepth);

  // The 16 x 8 automatic depth buffer may sit under the 8 x 4 target, because depth only needs to
  // be at least the target's size.
  ASSERT_EQ(result::Ok, device.SetRenderTarget(targetSurface, autoDepth));
  EXPECT_EQ(8u, device.CurrentViewport().width) << "the viewport follows the new target";
  EXPECT_EQ(4u, device.CurrentViewport().height);
  EXPECT_EQ(result::InvalidCall, device.SetRenderTarget(targetSurface, smallDepth)) << "depth smaller";
  EXPECT_EQ(result::InvalidCall, device.SetRenderTarget(autoDepth, nullptr)) << "depth as colour";
  Viewport vp;
  vp.x = 4;
  vp.width = 5;
  vp.height = 4;
  // x 4 plus width 5 ends at 9, past the 8-texel target.
  EXPECT_EQ(result::InvalidCall, device.SetViewport(vp)) << "past the target's right edge";
  vp.width = 4;
  EXPECT_EQ(result::Ok, device.SetViewport(vp));
  vp.width = 0;
  EXPECT_EQ(result::Ok, device.SetViewport(vp)) << "an empty clip draws nothing";

  // Null arguments return to the back buffer with no depth bound. That is why the depth and
  // stencil clears below are refused.
  ASSERT_EQ(result::Ok, device.SetRenderTarget(nullptr, nullptr));
  EXPECT_EQ(16u, device.CurrentViewport().width);
  EXPECT_EQ(result::InvalidCall, device.Clear(0, nullptr, clear::ZBuffer, 0, 1.0f, 0)) << "no depth bound";
  EXPECT_EQ(result::InvalidCall, device.Clear(0, nullptr, clear::Target | clear::Stencil, 0, 1.0f, 0));
  vp = Viewport{2, 2, 4, 4, 0.0f, 1.0f};
  device.SetViewport(vp);
  const Rect rects[2] = {{0, 0, 3, 3}, {10, 0, 12, 2}};
  // Rectangles are clipped to the viewport, x and y 2 to 6. So {0, 0, 3, 3} becomes {2, 2, 3, 3},
  // and {10, 0, 12, 2} is dropped without an error.
  ASSERT_EQ(result::Ok, device.Clear(2, rects, clear::Target, 0, 1.0f, 0));
  ASSERT_EQ(1u, device.clears().size());
  ASSERT_EQ(1u, device.clears()[0].rects.size()) << "the second rectangle lies outside the viewport";
  const Rect& r = device.clears()[0].rects[0];
  EXPECT_EQ((std::vector<int>{2, 2, 3, 3}), (std::vector<int>{r.left, r.top, r.right, r.bottom}));
}

TEST(DeviceRules, ResetBringsBackDefaultsAndKeepsTextures) {
  fake::RecordingDevice device(SmallParams(true));
  const Streams s = MakeStreams(device, {0, 1, 2});
  Texture* texture = nullptr;
  device.CreateTexture(4, 4, 1, 0, fmt::A8R8G8B8, pool::Managed, &texture);
  device.SetTexture(0, texture);
  device.SetRenderState(rs::CullMode, cull::None);
  device.SetRenderState(rs::Lighting, 0);
  device.SetTextureStageState(1, tss::ColorOp, top::Modulate);
  device.SetTransform(ts::View, MatrixTranslation(1, 2, 3));

  PresentParams bigger = SmallParams(false);
  bigger.bbWidth = 64;
  bigger.bbFormat = fmt::A8R8G8B8;
  PresentParams bad = bigger;
  bad.bbFormat = fmt::L8;
  // A back buffer in L8 is refused. The device then still accepts the valid Reset that follows.
  EXPECT_EQ(result::InvalidCall, device.Reset(bad));
  ASSERT_EQ(result::Ok, device.Reset(bigger));

  // Reset puts render states, stage states and transforms back to their defaults. It unbinds
  // textures and streams, and sizes the viewport to the new 64-wide back buffer.
  EXPECT_EQ(cull::Ccw, device.RenderState(rs::CullMode));
  EXPECT_EQ(1u, device.RenderState(rs::Lighting));
  // Without autoDepth16 there is no depth buffer, so depth testing starts off and GetDepthStencil
  // finds nothing.
  EXPECT_EQ(zb::False, device.RenderState(rs::ZEnable)) << "no automatic depth buffer now";
  EXPECT_EQ(top::Disable, device.StageState(1, tss::ColorOp));
  EXPECT_EQ(tfilter::Point, device.StageState(0, tss::MagFilter));
  EXPECT_EQ(Matrix::Identity(), device.Transform(ts::View));
  EXPECT_EQ(nullptr, device.BoundTexture(0));
  EXPECT_EQ(64u, device.CurrentViewport().width);
  Surface* depth = nullptr;
  EXPECT_EQ(result::NotFound, device.GetDepthStencil(&depth));
  device.BeginScene();
  EXPECT_EQ(result::InvalidCall, device.DrawPrimitive(prim::TriangleList, 0, 1)) << "streams unset";
  device.EndScene();

  LockedRect locked;
  // Textures and buffers created before Reset keep working after it.
  EXPECT_EQ(result::Ok, device.LockRect(texture, nullptr, 0, &locked)) << "textures survive";
  device.UnlockRect(texture);
  EXPECT_EQ(result::Ok, device.ReleaseBuffer(s.vertices)) << "buffers survive";
}

TEST(DeviceRules, LevelSizesInTheirFormat) {
  fake::RecordingDevice device(SmallParams());
  const std::vector<uint8_t> pixels(5 * 3 * 4, 0);
  struct Case {
    int32_t format;
    uint64_t size;
  } cases[] = {
      {fmt::A8R8G8B8, 60}, {fmt::X8R8G8B8, 60}, {fmt::R5G6B5, 30}, {fmt::A4R4G4B4, 30},
      {fmt::Dxt1, 16},     {fmt::Dxt3, 32},     {fmt::Dxt5, 32},
  };
  // At 5 x 3, 32-bit formats take 60 bytes and 16-bit formats take 30. DXT rounds up to 2 x 1
  // blocks of 8 bytes for DXT1 or 16 bytes for DXT3 and DXT5. The same zero-filled 60 bytes serve
  // as input for every format.
  for (const Case& c : cases) {
    Texture* texture = nullptr;
    ASSERT_EQ(result::Ok, device.CreateTextureFromPixels(5, 3, c.format, pixels.data(), &texture));
    SurfaceDesc desc;
    device.GetLevelDesc(texture, &desc);
    EXPECT_EQ(c.size, desc.size) << std::hex << c.format;
  }
  Texture* texture = nullptr;
  // A zero width, a depth format and a render target outside the default pool are each refused.
  EXPECT_EQ(result::InvalidCall, device.CreateTexture(0, 3, 1, 0, fmt::A8R8G8B8, pool::Managed, &texture));
  EXPECT_EQ(result::InvalidCall, device.CreateTexture(4, 4, 1, 0, fmt::D16, pool::Managed, &texture));
  EXPECT_EQ(result::InvalidCall,
            device.CreateTexture(4, 4, 1, usage::RenderTarget, fmt::X8R8G8B8, pool::Managed, &texture))
      << "render targets live in the default pool";
}

TEST(DeviceRules, MipLevelsAreTheFullChainAtMost) {
  fake::RecordingDevice device(SmallParams());
  struct Case {
    int width, height, levels, usage, expected;
  } cases[] = {
      {8, 8, 1, 0, 1},  {8, 8, 0, 0, 4},  {5, 3, 0, 0, 3}, {1, 1, 0, 0, 1},
      {8, 2, 2, 0, 2},  {8, 8, 9, 0, 4},  {8, 8, 0, static_cast<int>(usage::RenderTarget), 1},
  };
  // levels 0 asks for the full chain, and larger counts are cut to it. Each halving rounds down,
  // so 5 x 3 gives 5x3, 2x1 and 1x1, which is 3 levels, and 8 x 8 gives 4 levels. A render target
  // always gets one level.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " levels " + std::to_string(c.levels));
    // Render targets must live in the default pool. Other textures go to the managed pool.
    const int32_t pool = c.usage ? pool::Default : pool::Managed;
    Texture* texture = nullptr;
    ASSERT_EQ(result::Ok,
              device.CreateTexture(c.width, c.height, c.levels, static_cast<uint32_t>(c.usage), fmt::X8R8G8B8, pool,
                                   &texture));
    EXPECT_EQ(device.GetLevelCount(texture), c.expected);
    if (c.usage) continue;
    const std::vector<uint8_t> pixels(static_cast<size_t>(c.width * c.height * 4), 0);
    Texture* fromPixels = nullptr;
    ASSERT_EQ(result::Ok, device.CreateTextureFromPixels(c.width, c.height, fmt::A8R8G8B8, pixels.data(),
                                                         &fromPixels, c.levels));
    EXPECT_EQ(device.GetLevelCount(fromPixels), c.expected);
  }
  // A null texture reports zero levels.
  EXPECT_EQ(device.GetLevelCount(nullptr), 0);
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfTheTexelsItCovers) {
  // 3x2 (the odd column is dropped) and 1x2 (the single column is kept).
  const std::vector<uint8_t> wide = {0, 10, 200, 255, 1, 20, 100, 255, 9, 9, 9, 9,
                                     2, 30, 0, 0,     2, 40, 0,   255, 9, 9, 9, 9};
  const MipLevel half = HalveLevel(wide.data(), 3, 2);
  EXPECT_EQ(half.width, 1);
  EXPECT_EQ(half.height, 1);
  // The output texel averages the top-left 2 x 2 block, and the odd third column is dropped. Blue
  // is (0+1+2+2)/4 = 1.25, giving 1. Green is 100/4 = 25, red is 300/4 = 75, and alpha is 765/4 =
  // 191.25, giving 191.
  EXPECT_EQ(half.bgra, (std::vector<uint8_t>{1, 25, 75, 191}));
  const std::vector<uint8_t> tall = {0, 0, 0, 0, 255, 255, 255, 255};
  const MipLevel column = HalveLevel(tall.data(), 1, 2);
  EXPECT_EQ(column.width, 1);
  EXPECT_EQ(column.height, 1);
  // The mean of 0 and 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(column.bgra, (std::vector<uint8_t>{128, 128, 128, 128}));
}

}  // namespace
}  // namespace port::gfx::test
