/*
 * Sets up a GL device and drives it the way the kernel draws. Open creates the device, optionally
 * over a hidden SDL window, plus one vertex buffer and one index buffer that stay bound for the
 * harness's life. Every other member dereferences mDevice, so Open must run first and succeed.
 * UseKernelStates and UseTargetProjection set states, then Clear, Draw and Read make one picture
 * and fetch it. Near and PixelIs compare colours channel by channel.
 */
#include "DrawHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/gfx/GlGraphics.h"

namespace port::gfx::test {

// Both texture coordinate pairs get the same values, so a second stage reads the same mapping
// unless the caller overwrites the second pair. The corner order TL, TR, BR, BL matches the index
// pattern built in Open.
Quad MakeQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0, float v0, float u1, float v1,
              float z) {
  Quad q;
  q[0] = {x0, y0, z, colour, u0, v0, u0, v0};
  q[1] = {x1, y0, z, colour, u1, v0, u1, v0};
  q[2] = {x1, y1, z, colour, u1, v1, u1, v1};
  q[3] = {x0, y1, z, colour, u0, v1, u0, v1};
  return q;
}

Matrix KernelProjection(float x, float y, float w, float h, float ox, float oy, float sx, float sy) {
  // With sy = -1 the scale turns logical y into -y, which is why the orthographic range runs from
  // -(y + h) to -y. The -0.5 and +0.5 then shift the picture by half a unit on each axis.
  return MatrixScaling(sx, sy, 1.0f) * MatrixTranslation(ox - 0.5f, oy + 0.5f, 0.0f) *
         MatrixOrthoOffCenterLH(x, x + w, -(y + h), -y, 0.0f, 1.0f);
}

DrawHarness::~DrawHarness() {
  // The device is released first, while the window it may draw into still exists. mVideo is
  // declared first, so it is destroyed last and the SDL video subsystem outlives both.
  mDevice.reset();
  if (mWindow) SDL_DestroyWindow(mWindow);
}

void DrawHarness::Open(const PresentParams& params, bool window, int windowW, int windowH) {
  os::NativeWindow* native = nullptr;
  if (window) {
    mVideo = std::make_unique<os::SdlSubsystem>(os::SdlSubsystem::Video);
    // The ASSERT_* macros here return from Open only, not from the calling test.
    ASSERT_TRUE(mVideo->Ok());
    mWindow = SDL_CreateWindow("gfx test", 0, 0, windowW ? windowW : params.bbWidth,
                               windowH ? windowH : params.bbHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, mWindow) << SDL_GetError();
    // The device receives the SDL window itself behind the NativeWindow type; without a window it
    // gets nullptr.
    native = reinterpret_cast<os::NativeWindow*>(mWindow);
  }
  GlGraphics graphics;
  ASSERT_EQ(result::Ok, graphics.CreateDevice(native, params, &mDevice));
  // There is room for 4000 vertices and 6000 16-bit indices, which is 1000 quads, so one Draw
  // takes at most 1000 quads.
  ASSERT_EQ(result::Ok, mDevice->CreateVertexBuffer(4000 * kQuadVertexStride, kQuadVertexFvf, &mVertices));
  ASSERT_EQ(result::Ok, mDevice->CreateIndexBuffer(6000 * 2, fmt::Index16, &mIndices));
  void* p = nullptr;
  ASSERT_EQ(result::Ok, mDevice->LockBuffer(mIndices, 0, 0, &p));
  auto* indices = static_cast<uint16_t*>(p);
  // Each quad n uses vertices 4n to 4n+3 as two triangles, TL-TR-BR and BR-BL-TL; for n = 2 the
  // indices are 8, 9, 10, 10, 11, 8. The largest base, 3996, fits in 16 bits.
  for (uint16_t n = 0; n < 1000; ++n) {
    const uint16_t base = static_cast<uint16_t>(n * 4);
    const uint16_t pattern[6] = {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                 uint16_t(base + 3), base};
    std::memcpy(indices + n * 6, pattern, sizeof pattern);
  }
  mDevice->UnlockBuffer(mIndices);
  mDevice->SetStreamSource(mVertices, kQuadVertexStride);
  mDevice->SetIndices(mIndices, 0);
  mDevice->SetVertexShader(kQuadVertexFvf);
}

void DrawHarness::UseKernelStates(bool linearFilter) {
  IDevice& d = *mDevice;
  d.SetRenderState(rs::CullMode, cull::None);
  d.SetRenderState(rs::Lighting, 0);
  d.SetRenderState(rs::AlphaBlendEnable, 1);
  d.SetRenderState(rs::SrcBlend, blend::SrcAlpha);
  d.SetRenderState(rs::DestBlend, blend::InvSrcAlpha);
  // With reference 1 and GreaterEqual, pixels whose final alpha is 0 are dropped, while alpha 1
  // and above still draw.
  d.SetRenderState(rs::AlphaTestEnable, 1);
  d.SetRenderState(rs::AlphaRef, 1);
  d.SetRenderState(rs::AlphaFunc, cmp::GreaterEqual);
  d.SetRenderState(rs::ZWriteEnable, 0);
  d.SetTextureStageState(0, tss::ColorOp, top::Modulate);
  d.SetTextureStageState(0, tss::ColorArg1, ta::Texture);
  d.SetTextureStageState(0, tss::ColorArg2, ta::Diffuse);
  d.SetTextureStageState(0, tss::AlphaOp, top::Modulate);
  d.SetTextureStageState(0, tss::AlphaArg1, ta::Texture);
  d.SetTextureStageState(0, tss::AlphaArg2, ta::Diffuse);
  d.SetTextureStageState(0, tss::MipFilter, tfilter::Point);
  const uint32_t filter = linearFilter ? tfilter::Linear : tfilter::Point;
  d.SetTextureStageState(0, tss::MagFilter, filter);
  d.SetTextureStageState(0, tss::MinFilter, filter);
  d.SetTextureStageState(0, tss::AddressU, taddr::Wrap);
  d.SetTextureStageState(0, tss::AddressV, taddr::Wrap);
  // Stage 1 is the mask stage. It reads the second coordinate pair through the identity Texture1
  // transform, clamps, and multiplies the result of stage 0 by its texel.
  d.SetTextureStageState(1, tss::TextureTransformFlags, ttff::Count2);
  d.SetTextureStageState(1, tss::AddressU, taddr::Clamp);
  d.SetTextureStageState(1, tss::AddressV, taddr::Clamp);
  d.SetTextureStageState(1, tss::BorderColor, 0);
  d.SetTextureStageState(1, tss::TexCoordIndex, 1);
  d.SetTextureStageState(1, tss::ColorOp, top::Modulate);
  d.SetTextureStageState(1, tss::ColorArg1, ta::Texture);
  d.SetTextureStageState(1, tss::ColorArg2, ta::Current);
  d.SetTextureStageState(1, tss::AlphaOp, top::Modulate);
  d.SetTextureStageState(1, tss::AlphaArg1, ta::Texture);
  d.SetTextureStageState(1, tss::AlphaArg2, ta::Current);
  d.SetTransform(ts::Texture1, Matrix::Identity());
  d.SetTransform(ts::View, Matrix::Identity());
  // The projection follows the back buffer's size from Params, so after switching to another
  // render target callers must set it again with UseTargetProjection.
  UseTargetProjection(d.Params().bbWidth, d.Params().bbHeight);
}

void DrawHarness::UseTargetProjection(int width, int height) {
  mDevice->SetTransform(ts::Projection, KernelProjection(0, 0, static_cast<float>(width),
                                                         static_cast<float>(height), 0, 0, 1, -1));
}

Texture* DrawHarness::MakeTexture(int width, int height, const std::vector<uint32_t>& argb, int32_t format) {
  Texture* texture = nullptr;
  std::vector<uint8_t> bgra(argb.size() * 4);
  std::memcpy(bgra.data(), argb.data(), bgra.size());  // 0xAARRGGBB stored natively = B, G, R, A
  // On failure this records a test failure and returns whatever the device left in texture, which
  // is nullptr unless the device set it.
  EXPECT_EQ(result::Ok, mDevice->CreateTextureFromPixels(width, height, format, bgra.data(), &texture));
  return texture;
}

void DrawHarness::Clear(uint32_t colour) {
  EXPECT_EQ(result::Ok, mDevice->Clear(0, nullptr, clear::Target, colour, 1.0f, 0));
}

void DrawHarness::Draw(const std::vector<Quad>& quads) {
  void* p = nullptr;
  ASSERT_EQ(result::Ok, mDevice->LockBuffer(mVertices, 0, 0, &p));
  // Each call rewrites the buffer from its start, so the vertices of an earlier Draw are gone. A
  // Quad is four contiguous Vertex values, so the whole vector copies as one block.
  std::memcpy(p, quads.data(), quads.size() * sizeof(Quad));
  mDevice->UnlockBuffer(mVertices);
  ASSERT_EQ(result::Ok, mDevice->BeginScene());
  const uint32_t n = static_cast<uint32_t>(quads.size());
  // n quads mean 4n vertices and 2n triangles, starting at index 0; three quads draw 12 vertices
  // as 6 triangles through 18 indices.
  EXPECT_EQ(result::Ok, mDevice->DrawIndexedPrimitive(prim::TriangleList, 0, 4 * n, 0, 2 * n));
  ASSERT_EQ(result::Ok, mDevice->EndScene());
}

Pixels DrawHarness::Read() {
  Pixels pixels;
  EXPECT_EQ(result::Ok, mDevice->ReadBackBuffer(&pixels));
  return pixels;
}

bool Near(uint32_t expected, uint32_t actual, int tolerance) {
  // All four bytes are checked, alpha included. 0xFF7F8000 against 0xFF808000 differs by 1 in red
  // only and passes at tolerance 1.
  for (int shift = 0; shift < 32; shift += 8) {
    const int e = static_cast<int>((expected >> shift) & 0xFF), a = static_cast<int>((actual >> shift) & 0xFF);
    if (std::abs(e - a) > tolerance) return false;
  }
  return true;
}

}  // namespace port::gfx::test

namespace port::gfx::test {

::testing::AssertionResult PixelIs(const Pixels& pixels, int x, int y, uint32_t expected, int tolerance) {
  const uint32_t actual = pixels.At(x, y);
  if (Near(expected, actual, tolerance)) return ::testing::AssertionSuccess();
  char text[96];
  std::snprintf(text, sizeof text, "pixel (%d, %d) is %08X, expected %08X", x, y, actual, expected);
  return ::testing::AssertionFailure() << text;
}

}  // namespace port::gfx::test
