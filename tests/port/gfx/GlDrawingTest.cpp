// Pictures drawn by the GL device, read back pixel by pixel.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include "DrawHarness.h"

namespace port::gfx::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// autoDepth16 asks the device for a 16-bit depth buffer along with the back buffer.
PresentParams Params(int w, int h, int32_t format = fmt::X8R8G8B8, bool depth = false) {
  PresentParams p;
  p.bbWidth = w;
  p.bbHeight = h;
  p.bbFormat = format;
  p.autoDepth16 = depth;
  return p;
}

// A blend pair, the back buffer format it runs under, and the pixel expected after clearing to the
// destination and drawing the source colour over it.
struct BlendCase {
  uint32_t src, dst;
  int32_t backBuffer;
  uint32_t expected;  // source 0x80FF8000 over destination 0x404080C0 (alpha 0x40 where kept)
};

// Each factor the blend bits can choose, on each side.
const BlendCase kBlendCases[] = {
    {blend::SrcAlpha, blend::InvSrcAlpha, fmt::X8R8G8B8, 0xFFA08060},
    {blend::SrcAlpha, blend::One, fmt::X8R8G8B8, 0xFFC0C0C0},
    {blend::Zero, blend::One, fmt::X8R8G8B8, 0xFF4080C0},
    {blend::One, blend::Zero, fmt::X8R8G8B8, 0xFFFF8000},
    {blend::SrcColor, blend::Zero, fmt::X8R8G8B8, 0xFFFF4000},
    {blend::InvSrcColor, blend::Zero, fmt::X8R8G8B8, 0xFF004000},
    {blend::DestColor, blend::Zero, fmt::X8R8G8B8, 0xFF404000},
    {blend::InvDestColor, blend::Zero, fmt::X8R8G8B8, 0xFFBF4000},
    {blend::InvSrcAlpha, blend::Zero, fmt::X8R8G8B8, 0xFF7F4000},
    // An X8R8G8B8 back buffer reads destination alpha 1.
    {blend::DestAlpha, blend::Zero, fmt::X8R8G8B8, 0xFFFF8000},
    {blend::InvDestAlpha, blend::One, fmt::X8R8G8B8, 0xFF4080C0},
    {blend::DestAlpha, blend::Zero, fmt::A8R8G8B8, 0x00402000},
    {blend::InvDestAlpha, blend::One, fmt::A8R8G8B8, 0x00FFE0C0},
    {blend::Zero, blend::SrcColor, fmt::X8R8G8B8, 0xFF404000},
    {blend::Zero, blend::InvSrcColor, fmt::X8R8G8B8, 0xFF0040C0},
    {blend::Zero, blend::SrcAlpha, fmt::X8R8G8B8, 0xFF204060},
    {blend::Zero, blend::InvSrcAlpha, fmt::X8R8G8B8, 0xFF204060},
    {blend::Zero, blend::DestColor, fmt::X8R8G8B8, 0xFF104091},
    {blend::Zero, blend::InvDestColor, fmt::X8R8G8B8, 0xFF30402F},
    {blend::Zero, blend::DestAlpha, fmt::A8R8G8B8, 0x00102030},
    {blend::Zero, blend::InvDestAlpha, fmt::A8R8G8B8, 0x00306090},
};

TEST(GlDrawing, EveryBlendFactorOnBothSides) {
  for (int32_t format : {fmt::X8R8G8B8, fmt::A8R8G8B8}) {
    DrawHarness h;
    h.Open(Params(8, 8, format));
    h.UseKernelStates();
    for (const BlendCase& c : kBlendCases) {
      // Each case runs only in the loop pass whose format it names, on a harness opened for that
      // format.
      if (c.backBuffer != format) continue;
      SCOPED_TRACE(::testing::Message() << "src " << c.src << " dst " << c.dst << " format " << format);
      h.Clear(0x404080C0);
      // With no texture on stage 0, the vertex colour alone is the source.
      h.device().SetTexture(0, nullptr);
      h.device().SetRenderState(rs::SrcBlend, c.src);
      h.device().SetRenderState(rs::DestBlend, c.dst);
      // For SrcAlpha and InvSrcAlpha, source alpha 0x80 weighs about 0.5: red is 0xFF*0.5 +
      // 0x40*0.5 = 0xA0, green 0x80, blue 0xC0*0.5 = 0x60, giving 0xFFA08060. With DestAlpha on
      // A8R8G8B8 the factor is 0x40/255, about 0.25, so red becomes 0x40 and green 0x20.
      h.Draw({MakeQuad(0, 0, 8, 8, 0x80FF8000)});
      // Alpha of the result is only meaningful where the target keeps it.
      const uint32_t mask = format == fmt::A8R8G8B8 ? 0x00FFFFFF : 0xFFFFFFFF;
      // On an X8R8G8B8 target the whole word is compared, and every such case expects alpha to
      // read back as 0xFF.
      const uint32_t got = h.Read().At(4, 4) & mask;
      EXPECT_TRUE(Near(c.expected & mask, got)) << std::hex << got;
    }
  }
}

TEST(GlDrawing, StageZeroModulatesOrAddsTheVertexColour) {
  struct Case {
    uint32_t op, texel, vertex, expected;
  } cases[] = {
      {top::Modulate, 0xFF804020, 0xFF808080, 0xFF402010},
      {top::Add, 0xFF402010, 0xFF102030, 0xFF504040},
      {top::Add, 0xFFF0F0F0, 0xFF204060, 0xFFFFFFFF},  // saturates
  };
  DrawHarness h;
  h.Open(Params(4, 4));
  // Point filtering is used; with a 1x1 texture every pixel samples that one texel.
  h.UseKernelStates(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "op " << c.op);
    Texture* texture = h.MakeTexture(1, 1, {c.texel});
    h.Clear(0xFF000000);
    h.device().SetTexture(0, texture);
    h.device().SetTextureStageState(0, tss::ColorOp, c.op);
    h.Draw({MakeQuad(0, 0, 4, 4, c.vertex)});
    // Modulate multiplies per channel, so 0x80 * 0x80 / 255 = 0x40. Add sums the channels and
    // clamps, so 0xF0 + 0x60 stays at 0xFF.
    EXPECT_TRUE(PixelIs(h.Read(), 2, 2, c.expected));
    h.device().ReleaseTexture(texture);
  }
}

TEST(GlDrawing, AStageWithoutTextureDrawsTheVertexColour) {
  // The dark shade of a rectangle drawn with blend 3 (colour add, alpha blend)
  // and no texture, over white.
  DrawHarness h;
  h.Open(Params(4, 4));
  h.UseKernelStates();
  // A texture drawn before must not linger on the unit.
  Texture* before = h.MakeTexture(1, 1, {0xFF00FF00});
  h.device().SetTexture(0, before);
  // This draw with the texture bound makes sure the unit has really held it before it is unbound.
  h.Draw({MakeQuad(0, 0, 4, 4, kWhite)});
  h.device().SetTextureStageState(0, tss::ColorOp, top::Add);
  h.device().SetTexture(0, nullptr);
  h.device().SetTexture(1, nullptr);
  h.Clear(kWhite);
  h.Draw({MakeQuad(0, 0, 4, 4, 0xAA00000F)});
  // Source alpha 0xAA keeps a third of the white. Red and green come out as 0 * 2/3 + 0xFF/3 =
  // 0x55, and blue as 0x0F * 2/3 + 0x55 = 0x5F. A leftover green texel would change red and green.
  EXPECT_TRUE(PixelIs(h.Read(), 1, 1, 0xFF55555F));
}

TEST(GlDrawing, MaskStageUsesEachQuadsOwnCoordinatesWithPointSampling) {
  DrawHarness h;
  h.Open(Params(24, 4));
  h.UseKernelStates(true);  // stage 0 linear; the mask stage stays at point sampling
  Texture* image = h.MakeTexture(1, 1, {kWhite});
  Texture* mask = h.MakeTexture(2, 1, {0xFFFFFFFF, 0xFF000000});  // white | black
  h.device().SetTexture(0, image);
  h.device().SetTexture(1, mask);
  h.Clear(0xFF0000FF);
  // Only the second coordinate pair is overwritten, the one the mask stage reads, so stage 0 keeps
  // 0..1 over the white image.
  auto withMask = [](Quad q, float u0, float u1) {
    q[0].tx2 = q[3].tx2 = u0;
    q[1].tx2 = q[2].tx2 = u1;
    return q;
  };
  // One batch, three mappings: all of the white texel, all of the black one,
  // and both across eight pixels.
  h.Draw({withMask(MakeQuad(0, 0, 4, 4, 0xFF808080), 0.0f, 0.5f),
          withMask(MakeQuad(4, 0, 8, 4, 0xFF808080), 0.5f, 1.0f),
          withMask(MakeQuad(8, 0, 16, 4, 0xFF808080), 0.0f, 1.0f)});
  const Pixels p = h.Read();
  // Grey vertex colour times the white image times a white mask texel stays 0x808080; a black mask
  // texel gives black, with alpha 0xFF kept.
  EXPECT_TRUE(PixelIs(p, 1, 1, 0xFF808080));
  EXPECT_TRUE(PixelIs(p, 5, 1, 0xFF000000));
  // Across eight pixels u runs from 0 to 1, so the first four land on the white texel and the last
  // four on the black one. Tolerance 0 holds because point sampling does not mix the two.
  for (int x = 8; x < 12; ++x) EXPECT_TRUE(PixelIs(p, x, 2, 0xFF808080, 0));
  for (int x = 12; x < 16; ++x) EXPECT_TRUE(PixelIs(p, x, 2, 0xFF000000, 0));
  // Pixel 20 lies past every quad and keeps the clear colour.
  EXPECT_TRUE(PixelIs(p, 20, 2, 0xFF0000FF, 0));
}

TEST(GlDrawing, ViewportClipsDrawsAndClearsAndKeepsPositions) {
  DrawHarness h;
  h.Open(Params(16, 16));
  h.UseKernelStates();
  h.Clear(0xFF0000FF);
  Viewport vp;
  vp.x = 4;
  vp.y = 2;
  vp.width = 8;
  vp.height = 6;
  ASSERT_EQ(result::Ok, h.device().SetViewport(vp));
  // Clearing after SetViewport fills only the viewport, as the blue pixels around it show.
  h.Clear(0xFFFF0000);
  // As the kernel clips: the projection covers the clip rectangle.
  h.device().SetTransform(ts::Projection, KernelProjection(4, 2, 8, 6, 0, 0, 1, -1));
  // The first quad overhangs the viewport on every side, so it is clipped. Its alpha 0x80 puts
  // green 0xFF * 0.5 = 0x80 over red 0xFF * 0.5 = 0x7F.
  h.Draw({MakeQuad(-100, -100, 100, 100, 0x8000FF00), MakeQuad(5, 3, 6, 4, 0xFFFFFFFF)});
  const Pixels p = h.Read();
  EXPECT_TRUE(PixelIs(p, 3, 5, 0xFF0000FF, 0));   // left of the viewport
  EXPECT_TRUE(PixelIs(p, 12, 5, 0xFF0000FF, 0));  // right of it
  EXPECT_TRUE(PixelIs(p, 6, 1, 0xFF0000FF, 0));   // above
  EXPECT_TRUE(PixelIs(p, 6, 8, 0xFF0000FF, 0));   // below
  EXPECT_TRUE(PixelIs(p, 4, 2, 0xFF7F8000));      // half green over the viewport's red
  // (11, 7) is the viewport's last pixel: 4 + 8 - 1 and 2 + 6 - 1.
  EXPECT_TRUE(PixelIs(p, 11, 7, 0xFF7F8000));
  EXPECT_TRUE(PixelIs(p, 5, 3, kWhite, 0));       // logical (5, 3) stays on pixel (5, 3)
  // The one-pixel white quad covers only (5, 3), so its neighbour shows the blend.
  EXPECT_TRUE(PixelIs(p, 6, 3, 0xFF7F8000));
}

TEST(GlDrawing, ClearFillsDepthWhateverTheWriteStates) {
  DrawHarness h;
  h.Open(Params(4, 4, fmt::X8R8G8B8, true));
  h.UseKernelStates();  // z write off, as sprites draw
  h.device().SetRenderState(rs::ZEnable, zb::True);
  h.device().SetRenderState(rs::ZFunc, cmp::LessEqual);
  h.device().SetRenderState(rs::AlphaBlendEnable, 0);
  // Depth is cleared to 0 while z writes are off. With LessEqual, depth 0.5 fails against 0, so
  // the target stays black.
  ASSERT_EQ(result::Ok, h.device().Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF000000, 0.0f, 0));
  h.Draw({MakeQuad(0, 0, 4, 4, 0xFFFF0000, 0, 0, 1, 1, 0.5f)});
  EXPECT_TRUE(PixelIs(h.Read(), 1, 1, 0xFF000000, 0)) << "depth 0 hides depth 0.5";

  ASSERT_EQ(result::Ok, h.device().Clear(0, nullptr, clear::ZBuffer, 0, 1.0f, 0));
  // After depth is cleared to 1, red at 0.2 passes but writes no depth, so green at 0.5 also
  // passes. If the clear had left z writes on, the stored 0.2 would hide the green.
  h.Draw({MakeQuad(0, 0, 4, 4, 0xFFFF0000, 0, 0, 1, 1, 0.2f)});
  h.Draw({MakeQuad(0, 0, 4, 4, 0xFF00FF00, 0, 0, 1, 1, 0.5f)});
  EXPECT_TRUE(PixelIs(h.Read(), 1, 1, 0xFF00FF00, 0)) << "the write state is back to off after the clear";
}

TEST(GlDrawing, RenderTargetTexturesDrawUpright) {
  DrawHarness h;
  h.Open(Params(8, 8));
  h.UseKernelStates(false);
  Texture* target = nullptr;
  ASSERT_EQ(result::Ok, h.device().CreateTexture(8, 8, 1, usage::RenderTarget, fmt::X8R8G8B8, pool::Default,
                                                 &target));
  Surface* surface = nullptr;
  ASSERT_EQ(result::Ok, h.device().GetSurfaceLevel(target, &surface));
  ASSERT_EQ(result::Ok, h.device().SetRenderTarget(surface, nullptr));
  // The render target's size sets the projection here, not the back buffer's size from Params.
  h.UseTargetProjection(8, 8);
  h.Clear(0xFF0000FF);
  h.Draw({MakeQuad(0, 0, 8, 4, 0xFFFF0000)});  // top half red

  Pixels inTarget;
  ASSERT_EQ(result::Ok, h.device().ReadTexture(target, &inTarget));
  // Row 0 of the read-back texture is the top of what was drawn.
  EXPECT_TRUE(PixelIs(inTarget, 3, 0, 0xFFFF0000, 0));
  EXPECT_TRUE(PixelIs(inTarget, 3, 7, 0xFF0000FF, 0));

  ASSERT_EQ(result::Ok, h.device().SetRenderTarget(nullptr, nullptr));
  h.UseTargetProjection(8, 8);
  h.Clear(0xFF000000);
  h.device().SetTexture(0, target);
  // A white vertex colour modulated by the target texture reproduces its texels, and point
  // filtering keeps them exact.
  h.Draw({MakeQuad(0, 0, 8, 8, kWhite)});
  const Pixels screen = h.Read();
  EXPECT_TRUE(PixelIs(screen, 3, 0, 0xFFFF0000, 0)) << "top row of the screen is the target's top";
  EXPECT_TRUE(PixelIs(screen, 3, 7, 0xFF0000FF, 0));
}

TEST(GlDrawing, TexelsLandOnPixelsAtIntegerPositionsWithLinearFiltering) {
  DrawHarness h;
  h.Open(Params(12, 10));
  h.UseKernelStates(true);
  std::vector<uint32_t> texels(16);
  // Red rises and blue falls with the index, so every texel differs; texel 5 is 0xFF5000AF.
  for (int i = 0; i < 16; ++i) texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 16) << 16 | (255u - i * 16);
  Texture* texture = h.MakeTexture(4, 4, texels);
  h.device().SetTexture(0, texture);
  h.Clear(0xFF000000);
  // The 4x4 texture spans exactly 4x4 pixels, so each pixel must show exactly one texel despite
  // linear filtering.
  h.Draw({MakeQuad(3, 2, 7, 6, kWhite)});
  const Pixels p = h.Read();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(PixelIs(p, 3 + x, 2 + y, texels[y * 4 + x]));
  }
  // The pixels just left and just right of the quad keep the clear colour.
  EXPECT_TRUE(PixelIs(p, 2, 2, 0xFF000000, 0));
  EXPECT_TRUE(PixelIs(p, 7, 5, 0xFF000000, 0));
}

uint32_t WindowPixel(int x, int glRow) {
  uint32_t pixel = 0;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Reads the window's default framebuffer, whose rows count from the bottom. BGRA with
  // 8_8_8_8_REV yields 0xAARRGGBB in the integer.
  glReadPixels(x, glRow, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
  return pixel;
}

TEST(GlDrawing, PresentShowsTheBackBufferUprightCentredAndScaled) {
  struct Case {
    int windowW, windowH;
    int top, bottom;  // the picture's rows in the window, counted from the top
  } cases[] = {{32, 16, 0, 15}, {100, 100, 25, 74}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.windowW << "x" << c.windowH);
    DrawHarness h;
    h.Open(Params(32, 16), true, c.windowW, c.windowH);
    const Rect upper{0, 0, 32, 8}, lower{0, 8, 32, 16};
    h.device().Clear(1, &upper, clear::Target, 0xFFFF0000, 1.0f, 0);
    h.device().Clear(1, &lower, clear::Target, 0xFF00FF00, 1.0f, 0);
    ASSERT_EQ(result::Ok, h.device().Present());
    // Converts a row counted from the top into GL's bottom-up row.
    auto at = [&](int x, int rowFromTop) { return WindowPixel(x, c.windowH - 1 - rowFromTop); };
    EXPECT_TRUE(Near(0xFFFF0000, at(c.windowW / 2, c.top))) << std::hex << at(c.windowW / 2, c.top);
    EXPECT_TRUE(Near(0xFF00FF00, at(c.windowW / 2, c.bottom))) << std::hex << at(c.windowW / 2, c.bottom);
    // Only a letterboxed case has rows outside the picture to check.
    if (c.top > 0) {
      EXPECT_TRUE(Near(0xFF000000, at(c.windowW / 2, c.top - 1)));
      EXPECT_TRUE(Near(0xFF000000, at(c.windowW / 2, c.bottom + 1)));
    }
  }
}

// A scene with edges on pixel centres and between them, blended texels with
// every kind of alpha, wrapped coordinates, a turned quad, a partial clear
// and a clipped viewport.
void DrawEdgeScene(DrawHarness& h, bool linearFilter) {
  h.UseKernelStates(linearFilter);
  std::vector<uint32_t> texels(15);
  for (uint32_t i = 0; i < 15; ++i) texels[i] = (i * 37 % 256) << 24 | (i * 70 % 256) << 16 | (255 - i * 17) << 8 | i * 9;
  // With AlphaRef 1 and GreaterEqual, texel 0 (alpha 0) is dropped by the alpha test and texel 1
  // (alpha 1) just passes.
  texels[0] = 0x00FFFFFF;
  texels[1] = 0x01FFFFFF;
  Texture* texture = h.MakeTexture(5, 3, texels);
  h.device().SetTexture(0, texture);
  h.Clear(0xFF203040);
  std::vector<Quad> quads;
  for (int i = 0; i < 12; ++i) {
    // Positions step by quarter and eighth pixels, so edges land both on pixel centres and between
    // them. u runs from -0.5 to 1.75 and so wraps.
    const float x = 0.5f * static_cast<float>(i) + 0.25f * static_cast<float>(i % 3);
    const float y = 0.5f * static_cast<float>(i % 5) + 0.125f * static_cast<float>(i % 2);
    quads.push_back(MakeQuad(x, y, x + 3.5f + static_cast<float>(i % 4), y + 2.5f + static_cast<float>(i % 3),
                             0xFFFFFFFF - static_cast<uint32_t>(i) * 0x11050301u, -0.5f, 0.25f, 1.75f, 1.5f));
  }
  // The zero-size quad only supplies colour and texture coordinates; its corners are replaced by a
  // diamond centred at (12.5, 7.5).
  Quad turned = MakeQuad(0, 0, 0, 0, 0xC0FFFFFF);
  const float corners[4][2] = {{12.5f, 2.0f}, {17.5f, 7.5f}, {12.5f, 13.0f}, {7.5f, 7.5f}};
  for (int v = 0; v < 4; ++v) {
    turned[v].x = corners[v][0];
    turned[v].y = corners[v][1];
  }
  quads.push_back(turned);
  h.Draw(quads);
  const Rect band{3, 2, 9, 5};
  // This clear comes after the draw, covers part of it, and uses a colour with alpha 0x80.
  h.device().Clear(1, &band, clear::Target, 0x8000FF00, 1.0f, 0);
  Viewport clip;
  clip.x = 5;
  clip.y = 4;
  clip.width = 12;
  clip.height = 7;
  h.device().SetViewport(clip);
  h.device().SetTransform(ts::Projection, KernelProjection(5, 4, 12, 7, 0, 0, 1, -1));
  // The quad reaches past the clip rectangle on the left, top and bottom, and its u and v go up to
  // 2, so it wraps once.
  h.Draw({MakeQuad(-2.5f, 1.5f, 9.5f, 30, 0x80FF8040, 0, 0, 2, 2)});
}

// Then the back buffer with a depth surface of its own, and a quad in front.
void DrawWithDepthSurface(DrawHarness& h) {
  Surface* depth = nullptr;
  // The depth surface matches the back buffer's size. Passing nullptr as the colour target keeps
  // drawing into the back buffer.
  ASSERT_EQ(result::Ok, h.device().CreateDepthSurface16(h.device().Params().bbWidth, h.device().Params().bbHeight,
                                                        &depth));
  ASSERT_EQ(result::Ok, h.device().SetRenderTarget(nullptr, depth));
  h.UseKernelStates(false);
  h.device().SetRenderState(rs::ZEnable, zb::True);
  h.Draw({MakeQuad(1.5f, 9, 6, 14.5f, 0xFF10E0A0)});
}

TEST(GlDrawing, TheWindowsFramebufferDrawsTheSamePixelsAsAnFbo) {
  constexpr int kWidth = 24, kHeight = 16;
  for (const int32_t format : {fmt::X8R8G8B8, fmt::A8R8G8B8}) {
    for (const bool linear : {true, false}) {
      SCOPED_TRACE(::testing::Message() << std::hex << format << (linear ? " linear" : " point"));
      DrawHarness fbo, window;
      fbo.Open(Params(kWidth, kHeight, format));
      // Same parameters, but this harness draws into a hidden SDL window's framebuffer while the
      // first has no window.
      window.Open(Params(kWidth, kHeight, format), true);
      DrawEdgeScene(fbo, linear);
      DrawEdgeScene(window, linear);
      const Pixels expected = fbo.Read(), drawn = window.Read();
      ASSERT_EQ(expected.bgra.size(), drawn.bgra.size());
      int differing = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          // Every differing pixel is counted, but only the first 40 are reported.
          if (expected.At(x, y) != drawn.At(x, y) && ++differing <= 40) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << drawn.At(x, y) << ", not "
                          << expected.At(x, y);
          }
        }
      }
      EXPECT_EQ(differing, 0);
      // Drawn straight into the window (stored bottom-up), not copied there.
      if (format == fmt::X8R8G8B8) {
        // Row 3 from the top is GL row kHeight - 1 - 3 in the window.
        EXPECT_EQ(WindowPixel(6, kHeight - 1 - 3), drawn.At(6, 3));
        EXPECT_EQ(WindowPixel(20, kHeight - 1 - 12), drawn.At(20, 12));
      }
      DrawWithDepthSurface(fbo);
      DrawWithDepthSurface(window);
      // The two back buffers must match byte for byte.
      EXPECT_EQ(fbo.Read().bgra, window.Read().bgra) << "after taking a depth surface";
      ASSERT_EQ(result::Ok, window.device().Present());
    }
  }
}

TEST(GlDrawing, PresentWithoutAWindowOfTheCallersFails) {
  DrawHarness h;
  h.Open(Params(4, 4));
  // The device was made without a window, so Present returns InvalidCall.
  EXPECT_EQ(result::InvalidCall, h.device().Present());
}

}  // namespace
}  // namespace port::gfx::test
