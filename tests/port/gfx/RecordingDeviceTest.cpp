// What the recording fake adds: scripted cooperative levels, records of draws
// with their vertices and state, resets, failing creations.
#include <gtest/gtest.h>

#include "port/gfx/fake/RecordingDevice.h"
#include "port/gfx/fake/RecordingGraphics.h"

namespace port::gfx::test {
namespace {

// Builds present parameters that set only the back-buffer width and height, 16 by 8 unless given,
// and leave every other field at its default.
PresentParams ParamsOfSize(int w = 16, int h = 8) {
  PresentParams p;
  p.bbWidth = w;
  p.bbHeight = h;
  return p;
}

// Scripted levels are answered one per call in the order given, and Ok once the script is used up;
// a forced level then holds until it is forced again or a reset clears it.
TEST(RecordingDevice, CooperativeLevelAnswersTheScriptThenTheForcedLevel) {
  fake::RecordingDevice device(ParamsOfSize());
  device.ScriptCooperativeLevels({result::DeviceLost, result::DeviceNotReset});
  EXPECT_EQ(result::DeviceLost, device.TestCooperativeLevel());
  EXPECT_EQ(result::DeviceNotReset, device.TestCooperativeLevel());
  EXPECT_EQ(result::Ok, device.TestCooperativeLevel());

  device.ForceCooperativeLevel(result::DeviceLost);
  EXPECT_EQ(result::DeviceLost, device.Present());
  // While the level is DeviceLost a reset is refused, and it is not counted, which is why resets()
  // reads 1 after the later reset succeeds.
  EXPECT_EQ(result::DeviceLost, device.Reset(ParamsOfSize())) << "no reset while lost";
  device.ForceCooperativeLevel(result::DeviceNotReset);
  EXPECT_EQ(result::DeviceNotReset, device.TestCooperativeLevel());
  // A reset with new sizes, made while DeviceNotReset, succeeds, and Params() then reports the new
  // 32-pixel width.
  EXPECT_EQ(result::Ok, device.Reset(ParamsOfSize(32, 24)));
  EXPECT_EQ(result::Ok, device.TestCooperativeLevel()) << "a reset restores the device";
  EXPECT_EQ(1, device.resets());
  EXPECT_EQ(32, device.Params().bbWidth);
}

// Each draw is recorded with copies of the vertices it reads, its indices, its textures, its
// render state and its projection, as they stood at the draw.
TEST(RecordingDevice, DrawsAreRecordedWithTheirVerticesAndState) {
  fake::RecordingDevice device(ParamsOfSize());
  Buffer* vertices = nullptr;
  Buffer* indices = nullptr;
  ASSERT_EQ(result::Ok, device.CreateVertexBuffer(8 * kQuadVertexStride, kQuadVertexFvf, &vertices));
  ASSERT_EQ(result::Ok, device.CreateIndexBuffer(12 * 2, fmt::Index16, &indices));
  void* p = nullptr;
  device.LockBuffer(vertices, 0, 0, &p);
  auto* v = static_cast<Vertex*>(p);
  // Vertex i gets x = i and y = 2i, so vertex 7 has y = 14, which is what the record of the quads
  // shows.
  for (int i = 0; i < 8; ++i) v[i] = Vertex{float(i), float(i * 2), 0.5f, 0xFF000000u + i, 0, 0, 0, 0};
  device.UnlockBuffer(vertices);
  device.LockBuffer(indices, 0, 0, &p);
  const uint16_t pattern[12] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
  std::copy(pattern, pattern + 12, static_cast<uint16_t*>(p));
  device.UnlockBuffer(indices);
  device.SetStreamSource(vertices, kQuadVertexStride);
  device.SetIndices(indices, 0);
  device.SetVertexShader(kQuadVertexFvf);
  Texture* texture = nullptr;
  ASSERT_EQ(result::Ok, device.CreateTexture(4, 4, 1, 0, fmt::A8R8G8B8, pool::Managed, &texture));
  device.SetTexture(0, texture);
  device.SetRenderState(rs::SrcBlend, blend::DestColor);
  const Matrix projection = MatrixScaling(2, 3, 1);
  device.SetTransform(ts::Projection, projection);

  ASSERT_EQ(result::Ok, device.BeginScene());
  ASSERT_EQ(result::Ok, device.DrawIndexedPrimitive(prim::TriangleList, 0, 8, 0, 4));
  ASSERT_EQ(result::Ok, device.DrawPrimitive(prim::LineList, 2, 1));
  // A draw of zero primitives still succeeds but leaves no record, so only two draws are counted.
  ASSERT_EQ(result::Ok, device.DrawPrimitive(prim::LineList, 0, 0)) << "nothing to draw";
  ASSERT_EQ(result::Ok, device.EndScene());

  ASSERT_EQ(2u, device.draws().size());
  EXPECT_EQ(2u, device.FlushCount());
  const fake::DrawRecord& quads = device.draws()[0];
  EXPECT_EQ(4u, quads.primitiveCount);
  ASSERT_EQ(8u, quads.vertices.size());
  EXPECT_EQ(14.0f, quads.vertices[7].y);
  EXPECT_EQ(std::vector<uint16_t>(pattern, pattern + 12), quads.indices);
  EXPECT_EQ(texture, quads.textures[0]);
  EXPECT_EQ(blend::DestColor, quads.State(rs::SrcBlend));
  // The test never sets the colour operation, yet the record holds Modulate, so stage state the
  // caller did not set is recorded too.
  EXPECT_EQ(top::Modulate, quads.Stage(0, tss::ColorOp));
  EXPECT_EQ(projection, quads.projection);
  const fake::DrawRecord& line = device.draws()[1];
  ASSERT_EQ(2u, line.vertices.size());
  // A line list starting at vertex 2 with one primitive records two vertices, vertices 2 and 3, so
  // the first recorded x is 2.
  EXPECT_EQ(2.0f, line.vertices[0].x) << "from the start vertex";
  EXPECT_TRUE(line.indices.empty());
}

// On a 4 by 2 back buffer, a clear with no rectangles covers everything, and a later clear of the
// right half changes only columns 2 and 3.
TEST(RecordingDevice, ClearsReachItsBackBuffer) {
  fake::RecordingDevice device(ParamsOfSize(4, 2));
  const Rect right{2, 0, 4, 2};
  device.Clear(0, nullptr, clear::Target, 0xFF112233, 1.0f, 0);
  device.Clear(1, &right, clear::Target, 0xFF445566, 1.0f, 0);
  Pixels p;
  ASSERT_EQ(result::Ok, device.ReadBackBuffer(&p));
  EXPECT_EQ(0xFF112233u, p.At(1, 1));
  EXPECT_EQ(0xFF445566u, p.At(2, 0));
  ASSERT_EQ(2u, device.clears().size());
  ASSERT_EQ(1u, device.clears()[1].rects.size());
  EXPECT_EQ(2, device.clears()[1].rects[0].left);
}

// Device creation is refused when the adapter reports one texture unit, or when the back buffer
// asks for a compressed format; once creation succeeds, lastDevice() is the device that was handed
// out.
TEST(RecordingDevice, FailingCreationsAndAdapter) {
  fake::RecordingGraphics graphics;
  std::unique_ptr<IDevice> device;
  graphics.info().maxSimultaneousTextures = 1;
  EXPECT_EQ(result::NotAvailable, graphics.CreateDevice(nullptr, ParamsOfSize(), &device)) << "one texture unit";
  graphics.info().maxSimultaneousTextures = 8;
  PresentParams bad = ParamsOfSize();
  bad.bbFormat = fmt::Dxt1;
  EXPECT_EQ(result::InvalidCall, graphics.CreateDevice(nullptr, bad, &device));
  ASSERT_EQ(result::Ok, graphics.CreateDevice(nullptr, ParamsOfSize(), &device));
  ASSERT_EQ(graphics.lastDevice(), device.get());
  // While FailCreates is on, creations return OutOfMemory and leave the out-pointer null; turning
  // it off lets the same call succeed.
  graphics.lastDevice()->FailCreates(true);
  Texture* texture = nullptr;
  Surface* depth = nullptr;
  EXPECT_EQ(result::OutOfMemory,
            device->CreateTexture(8, 8, 1, usage::RenderTarget, fmt::X8R8G8B8, pool::Default, &texture));
  EXPECT_EQ(nullptr, texture);
  EXPECT_EQ(result::OutOfMemory, device->CreateDepthSurface16(8, 8, &depth));
  graphics.lastDevice()->FailCreates(false);
  EXPECT_EQ(result::Ok, device->CreateDepthSurface16(8, 8, &depth));
}

}  // namespace
}  // namespace port::gfx::test
