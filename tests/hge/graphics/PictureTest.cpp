// Pictures the kernel draws through the OpenGL device, read back pixel by
// pixel: blend modes, textures and the mask stage, clipping, the global
// transform, scaled full screen and render targets.
#include <cmath>
#include <limits>

#include "GraphicsFixture.h"
#include "port/testing/ImageFixtures.h"

namespace graphics_test {
namespace {

// Background and source differ in every colour channel, so any blend factor shows in the result.
constexpr uint32_t kBackground = 0xFF4080C0;
constexpr uint32_t kSource = 0x80FF8000;  // the vertex colour of the quads under test
// Both sentinels are negative, so before >= 0 picks out a real earlier blend.
constexpr int kFresh = -2;                // the device was just reset
constexpr int kNone = -3;

class Picture : public GraphicsTest {
 protected:
  // Every Picture test body starts on a windowed 32 x 24 kernel over OpenGL.
  void SetUp() override { ASSERT_TRUE(Start(Device::Gl)) << kernel->GetErrorText(); }

  // One frame: cleared to the background, then the quads.
  port::gfx::Pixels Frame(const std::vector<TexturedQuad>& quads, uint32_t background = kBackground) {
    // Pixels are read only after EndScene, once the frame is finished.
    EXPECT_TRUE(kernel->Gfx_BeginScene());
    kernel->ClearScreen(background);
    for (const auto& q : quads) kernel->DrawQuad(&q);
    kernel->EndScene();
    return Read();
  }
};

// texel 0 means untextured; expected is the pixel inside the quad, compared within 1 per channel.
struct BlendCase {
  const char* name;
  int before;      // blend of an earlier quad, kFresh or kNone
  int blend;
  uint32_t texel;  // 0: untextured
  uint32_t expected;
};

// Source 0x80FF8000 (alpha 0.5) over 0xFF4080C0.
const BlendCase kBlendCases[] = {
    {"alpha blend", kNone, BlendAlphaBlend, 0, 0xFFA08060},
    {"alpha add", kNone, 0, 0, 0xFFC0C0C0},
    {"textured, multiplied", kNone, BlendAlphaBlend, 0xFF808080, 0xFF606060},
    {"colour add", kNone, BlendColorAdd | BlendAlphaBlend, 0xFF102030, 0xFFA09078},
    {"first blend after a reset adds colour", kFresh, BlendColorAdd | BlendAlphaBlend, 0xFF102030,
     0xFFA09078},
    {"explicit multiply", kNone, BlendExplicit | BlendSrcDestColor | BlendDestZero, 0, 0xFF404000},
    {"explicit, first source bit wins", kNone, BlendExplicit | BlendSrcAlpha | BlendSrcInvAlpha, 0,
     0xFF9F7F5F},
    {"explicit one, one", kNone, BlendExplicit | BlendSrcOne | BlendDestOne, 0, 0xFFFFFFC0},
    {"explicit defaults", kNone, BlendExplicit, 0, 0xFFA08060},
    {"plain after explicit sets every state", BlendExplicit | BlendAlphaBlend | BlendSrcOne | BlendDestZero,
     BlendAlphaBlend, 0, 0xFFA08060},
};

// With source alpha 0.5: alpha blend gives R (FF + 40) / 2 = A0, G 80, B C0 / 2 = 60; blend 0 adds
// half the source, R 7F + 40 = C0, G 40 + 80 = C0, B C0; the explicit multiply gives R FF * 40 =
// 40, G 80 * 80 = 40, B 0; one, one saturates R and G at FF and keeps B C0.
TEST_F(Picture, EveryBlendMode) {
  for (const BlendCase& c : kBlendCases) {
    SCOPED_TRACE(c.name);
    // The forced not-reset state makes this frame's scene start reset the device, so the blend
    // under test is the first one after a reset.
    if (c.before == kFresh) device().ForceCooperativeLevel(port::gfx::result::DeviceNotReset);
    // Texels multiply the vertex colour: 0xFF808080 turns FF8000 into 804000, halved with the
    // background to 606060. Colour add instead gives FF, A0, 30, halved to A0, 90, 78.
    const TextureHandle texture = c.texel ? SolidTexture(1, 1, c.texel) : 0;
    std::vector<TexturedQuad> quads;
    // The earlier quad leaves its blend state behind, so the quad under test must set every state
    // it needs.
    if (c.before >= 0) quads.push_back(Quad(0, 0, 0, 0, kSource, 0, c.before));  // draws nothing
    quads.push_back(Quad(0, 0, 8, 8, kSource, texture, c.blend));
    const auto pixels = Frame(quads);
    EXPECT_TRUE(PixelIs(pixels, 4, 4, c.expected));
    // A pixel right of the quad must keep the background.
    EXPECT_TRUE(PixelIs(pixels, 12, 4, kBackground));
    if (texture) kernel->FreeTexture(texture);
  }
}

TEST_F(Picture, TexelsLandOnPixelsOneToOne) {
  // A 4x4 texture drawn at an integer position with linear filtering keeps
  // every texel: no half-pixel shift.
  kernel->SetBoolState(TextureFilter, true);
  std::vector<uint32_t> texels;
  // Texel i has red i * 16 and blue 255 - i * 16, so texel 5 is 0xFF5000AF; neighbours differ by
  // 16 in both, so a half-pixel shift under linear filtering would be off by about 8, far past the
  // tolerance of 1.
  for (uint32_t i = 0; i < 16; ++i) texels.push_back(0xFF000000 | (i * 16) << 16 | (255 - i * 16));
  const TextureHandle texture = MakeTexture(4, 4, texels);
  // The quad covers pixels 3..6 by 5..8, exactly four by four.
  const auto pixels = Frame({Quad(3, 5, 7, 9, 0xFFFFFFFF, texture)});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(PixelIs(pixels, 3 + x, 5 + y, texels[y * 4 + x]));
  }
}

TEST_F(Picture, TexelsWrittenThroughALockAreDrawn) {
  const TextureHandle texture = SolidTexture(4, 4, 0xFFFF0000);
  // The lock covers the 2 x 2 area at (1, 1) but keeps the texture's row length of 4: area[4] and
  // area[5] are the texels one row below area[0] and area[1].
  uint32_t* area = kernel->LockTexture(texture, false, 1, 1, 2, 2);
  ASSERT_NE(area, nullptr);
  area[0] = area[1] = area[4] = area[5] = 0xFF00FF00;
  kernel->UnlockTexture(texture);
  // A read-only lock changes nothing on the screen's copy.
  uint32_t* read = kernel->LockTexture(texture, true);
  ASSERT_NE(read, nullptr);
  // read[5] is texel (1, 1), the first one written through the area lock.
  EXPECT_EQ(read[5], 0xFF00FF00u);
  read[0] = 0xFF0000FF;
  kernel->UnlockTexture(texture);

  const auto pixels = Frame({Quad(0, 0, 4, 4, 0xFFFFFFFF, texture)});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool written = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_TRUE(PixelIs(pixels, x, y, written ? 0xFF00FF00 : 0xFFFF0000));
    }
  }
}

// The mask: left half opaque white, right half transparent. Where the mask
// is transparent the alpha test drops the pixel.
TEST_F(Picture, MaskStageMapsEachQuadByItsOwnScaleAndOffset) {
  // Mask columns 0..3 are opaque white and 4..7 transparent. In the table, scale 1 with no offset
  // drops columns 4..7, scale 2 keeps all eight, and an offset of 0.25, two of eight columns,
  // moves the first dropped column from 4 to 6.
  std::vector<uint32_t> mask(64);
  for (int i = 0; i < 64; ++i) mask[i] = (i % 8) < 4 ? 0xFFFFFFFF : 0x00000000;
  const TextureHandle maskTexture = MakeTexture(8, 8, mask);
  const TextureHandle white = SolidTexture(8, 8, 0xFFFFFFFF);

  struct Case {
    float scale, offset;
    int firstMaskedColumn;  // 8: none
  } cases[] = {{1.0f, 0.0f, 4}, {2.0f, 0.0f, 8}, {1.0f, 0.25f, 6}};
  std::vector<TexturedQuad> quads;
  for (int i = 0; i < 3; ++i) {
    // Three quads side by side, each 8 pixels wide, sharing the same two textures.
    TexturedQuad q = Quad(8.0f * i, 0, 8.0f * i + 8, 8, 0xFFFFFFFF, white);
    q.secondTexture = maskTexture;
    q.secondScaleX = q.secondScaleY = cases[i].scale;
    q.secondOffsetX = cases[i].offset;
    quads.push_back(q);
  }
  // The count before the frame; the difference is the number of draws the frame issued.
  const uint64_t draws = device().FlushCount();
  const auto pixels = Frame(quads);
  // One batch, each quad with its own mapping.
  EXPECT_EQ(device().FlushCount() - draws, 1u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    for (int x = 0; x < 8; ++x) {
      const uint32_t expected = x < cases[i].firstMaskedColumn ? 0xFFFFFFFF : kBackground;
      EXPECT_TRUE(PixelIs(pixels, 8 * i + x, 4, expected)) << "column " << x;
    }
  }
}

TEST_F(Picture, UntexturedLineAfterTexturedQuadsTakesTheVertexColour) {
  // The quad adds its white vertex colour to green texels, saturating to white; the line after it
  // has no texture, so it must not take on the quad's texture or colour-add state. At y 12.5 it
  // fills pixel row 12.
  const TextureHandle texture = SolidTexture(2, 2, 0xFF00FF00);
  EXPECT_TRUE(kernel->Gfx_BeginScene());
  kernel->ClearScreen(0xFF000000);
  const TexturedQuad q = Quad(0, 0, 8, 8, 0xFFFFFFFF, texture, BlendColorAdd);
  kernel->DrawQuad(&q);
  kernel->DrawLine(0, 12.5f, 20, 12.5f, 0xFF2040A0);
  kernel->EndScene();
  const auto pixels = Read();
  EXPECT_TRUE(PixelIs(pixels, 4, 4, 0xFFFFFFFF));
  EXPECT_TRUE(PixelIs(pixels, 10, 12, 0xFF2040A0));
}

// The clip covers x 4..13 and y 2..7; the checks take both inside corners and one pixel past the
// left, right and bottom edges. A clip of all zeros restores the full screen, so the green quad
// drawn after it reaches the bottom-right corner.
TEST_F(Picture, ClipRectLimitsDrawingUntilReset) {
  EXPECT_TRUE(kernel->Gfx_BeginScene());
  kernel->ClearScreen(0xFF000000);
  kernel->SetClipRect(4, 2, 10, 6);
  const TexturedQuad red = Quad(0, 0, 32, 24, 0xFFFF0000, 0, BlendAlphaBlend);
  kernel->DrawQuad(&red);
  kernel->SetClipRect(0, 0, 0, 0);
  const TexturedQuad green = Quad(20, 16, 32, 24, 0xFF00FF00);
  kernel->DrawQuad(&green);
  kernel->EndScene();
  const auto pixels = Read();
  EXPECT_TRUE(PixelIs(pixels, 4, 2, 0xFFFF0000));
  EXPECT_TRUE(PixelIs(pixels, 13, 7, 0xFFFF0000));
  EXPECT_TRUE(PixelIs(pixels, 3, 2, 0xFF000000));
  EXPECT_TRUE(PixelIs(pixels, 14, 7, 0xFF000000));
  EXPECT_TRUE(PixelIs(pixels, 4, 8, 0xFF000000));
  EXPECT_TRUE(PixelIs(pixels, 31, 23, 0xFF00FF00));
}

// Here x + width and y + height overflow or lie far off screen. Starting at 0 or -10 with width
// kMax covers the screen, while a start at kMax, or at kMin with width 10, paints nothing.
TEST_F(Picture, ClipRectsAtTheEndsOfTheIntegerRange) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  struct Case {
    int x, y, width, height;
    bool painted;  // the whole screen, else nothing
  } const cases[] = {
      {kMax, 0, 10, 10, false},         {kMin, 0, 10, 10, false},
      {0, kMax, 10, 10, false},         {0, kMin, 10, 10, false},
      {0, 0, kMax, kMax, true},         {-10, -10, kMax, kMax, true},
      {kMin, kMin, kMax, kMax, false},  // ends one left of the screen
      {kMax, kMax, kMax, kMax, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << ", " << c.width << ", " << c.height);
    EXPECT_TRUE(kernel->Gfx_BeginScene());
    kernel->ClearScreen(0xFF000000);
    kernel->SetClipRect(c.x, c.y, c.width, c.height);
    const TexturedQuad red = Quad(0, 0, 32, 24, 0xFFFF0000);
    kernel->DrawQuad(&red);
    // Unclipped again before EndScene, so the next case starts without a clip.
    kernel->SetClipRect(0, 0, 0, 0);
    kernel->EndScene();
    const auto pixels = Read();
    const uint32_t expected = c.painted ? 0xFFFF0000 : 0xFF000000;
    EXPECT_TRUE(PixelIs(pixels, 0, 0, expected));
    EXPECT_TRUE(PixelIs(pixels, 31, 23, expected));
  }
}

TEST_F(Picture, GlobalTransformMovesScalesAndRotates) {
  // A 2x2 marker at logical (12, 8), transformed about (8, 8).
  struct Case {
    const char* name;
    float dx, dy, rotation, scale;
    int x, y;  // top-left pixel of the marker afterwards
    int size;
  } cases[] = {
      {"shift", 3, -2, 0, 1, 15, 6, 2},
      {"double", 0, 0, 0, 2, 16, 8, 4},
      // x' = y, y' = 16 - x: right of the centre goes above it.
      {"quarter turn", 0, 0, static_cast<float>(M_PI / 2), 1, 8, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(kernel->Gfx_BeginScene());
    kernel->ClearScreen(0xFF000000);
    // Scaling about (8, 8) by 2 takes the marker's left edge from 12 to 8 + 2 * 4 = 16 and its
    // size to 4, while its top at y 8 stays on the centre line.
    kernel->SetGlobalTransform(8, 8, c.dx, c.dy, c.rotation, c.scale, c.scale);
    const TexturedQuad marker = Quad(12, 8, 14, 10, 0xFFFF0000);
    kernel->DrawQuad(&marker);
    // With no arguments the transform is identity again; the corner quad at (0, 0) checks it.
    kernel->SetGlobalTransform();
    const TexturedQuad corner = Quad(0, 0, 1, 1, 0xFF00FF00);
    kernel->DrawQuad(&corner);
    kernel->EndScene();
    const auto pixels = Read();
    // The marker's top-left and bottom-right pixels must be red, and the pixels just left of it
    // and just right of its bottom row black.
    EXPECT_TRUE(PixelIs(pixels, c.x, c.y, 0xFFFF0000));
    EXPECT_TRUE(PixelIs(pixels, c.x + c.size - 1, c.y + c.size - 1, 0xFFFF0000));
    EXPECT_TRUE(PixelIs(pixels, c.x - 1, c.y, 0xFF000000));
    EXPECT_TRUE(PixelIs(pixels, c.x + c.size, c.y + c.size - 1, 0xFF000000));
    EXPECT_TRUE(PixelIs(pixels, 0, 0, 0xFF00FF00));  // identity again
  }
}

TEST_F(Picture, RenderTargetIsDrawnUprightAndSurvivesAReset) {
  const RenderTargetHandle target = kernel->CreateRenderTarget(8, 8);
  ASSERT_NE(target, 0u);
  const TextureHandle texture = kernel->GetRenderTargetTexture(target);
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(kernel->GetTextureWidth(texture), 8);

  // The second pass forces a not-reset device, so the scene start on the target resets first; the
  // target must then render the same picture.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    if (pass == 1) device().ForceCooperativeLevel(port::gfx::result::DeviceNotReset);
    // Top half red, bottom half blue, inside the target.
    ASSERT_TRUE(kernel->Gfx_BeginScene(target));
    kernel->ClearScreen(0xFF0000FF);
    const TexturedQuad top = Quad(0, 0, 8, 4, 0xFFFF0000);
    kernel->DrawQuad(&top);
    kernel->EndScene();
    // The target on the screen.
    const auto pixels = Frame({Quad(2, 2, 10, 10, 0xFFFFFFFF, texture)}, 0xFF000000);
    EXPECT_TRUE(PixelIs(pixels, 2, 2, 0xFFFF0000));
    EXPECT_TRUE(PixelIs(pixels, 9, 5, 0xFFFF0000));
    EXPECT_TRUE(PixelIs(pixels, 2, 6, 0xFF0000FF));
    EXPECT_TRUE(PixelIs(pixels, 9, 9, 0xFF0000FF));
    EXPECT_TRUE(PixelIs(pixels, 1, 1, 0xFF000000));
  }
  kernel->FreeRenderTarget(target);
  // A freed target no longer yields a texture.
  EXPECT_EQ(kernel->GetRenderTargetTexture(target), 0u);
}

// The red quad is still batched when ClearScreen runs; the clear must wipe it, leaving blue in the
// left four columns, green in the right four and no red.
TEST_F(Picture, ClearInsideARenderTargetWipesWhatWasBatchedBeforeIt) {
  const RenderTargetHandle target = kernel->CreateRenderTarget(8, 8);
  ASSERT_NE(target, 0u);
  ASSERT_TRUE(kernel->Gfx_BeginScene(target));
  const TexturedQuad red = Quad(0, 0, 8, 8, 0xFFFF0000);
  kernel->DrawQuad(&red);
  kernel->ClearScreen(0xFF00FF00);
  const TexturedQuad blue = Quad(0, 0, 4, 8, 0xFF0000FF);
  kernel->DrawQuad(&blue);
  kernel->EndScene();
  port::gfx::Pixels pixels;
  // Reads the target's own texture, since nothing was drawn to the back buffer.
  ASSERT_EQ(device().ReadTexture(state().DeviceTexture(kernel->GetRenderTargetTexture(target)), &pixels),
            port::gfx::result::Ok);
  EXPECT_TRUE(PixelIs(pixels, 1, 1, 0xFF0000FF));
  EXPECT_TRUE(PixelIs(pixels, 6, 6, 0xFF00FF00));
  kernel->FreeRenderTarget(target);
}

// An 8x8 checkerboard of black and white drawn into 2x2 pixels: with a mip
// chain each pixel is the grey of a lower level, without one a single texel.
TEST_F(Picture, MipmappedTextureIsMinifiedFromItsLowerLevels) {
  std::vector<uint32_t> board(64);
  // Texel (x, y) is white when x + y is odd. The 8 x 8 board shrinks to 2 x 2, four texels per
  // pixel each way.
  for (int i = 0; i < 64; ++i) board[i] = ((i % 8 + i / 8) % 2) ? 0xFFFFFFFF : 0xFF000000;
  const std::vector<uint8_t> png = port::testing::PngBytes(8, 8, board);
  const auto load = [&](bool mipmap) {
    return kernel->LoadTexture(reinterpret_cast<const char*>(png.data()), static_cast<uint32_t>(png.size()),
                               mipmap);
  };
  const auto minified = [&](TextureHandle texture) { return Frame({Quad(0, 0, 2, 2, 0xFFFFFFFF, texture)}); };

  // Without mipmaps, and with Start's point filtering, each pixel is exactly black or white.
  const TextureHandle plain = load(false);
  const auto single = minified(plain);
  for (int i = 0; i < 4; ++i) {
    const uint32_t texel = single.At(i % 2, i / 2) & 0xFFFFFF;
    EXPECT_TRUE(texel == 0 || texel == 0xFFFFFF) << std::hex << texel;
  }

  const TextureHandle mipmapped = load(true);
  ASSERT_NE(mipmapped, 0u);
  EXPECT_EQ(kernel->GetTextureWidth(mipmapped), 8);
  const auto chained = minified(mipmapped);
  // A 2 x 2 level of the board averages 0 and FF to 7F or 80, within the tolerance of 0xFF808080.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(PixelIs(chained, i % 2, i / 2, 0xFF808080));

  // Locks reach the top level; what is written there reaches every level.
  uint32_t* texels = kernel->LockTexture(mipmapped, false);
  ASSERT_NE(texels, nullptr);
  // Texels 1 and 8 are (1, 0) and (0, 1), both white, which shows the lock returns the 8-wide top
  // level.
  EXPECT_EQ(texels[1], 0xFFFFFFFFu);
  EXPECT_EQ(texels[8], 0xFFFFFFFFu);
  for (int i = 0; i < 64; ++i) texels[i] = 0xFFC00000;
  kernel->UnlockTexture(mipmapped);
  const auto rewritten = minified(mipmapped);
  // After the red fill every minified pixel is 0xFFC00000, so the lower levels were rebuilt from
  // the write.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(PixelIs(rewritten, i % 2, i / 2, 0xFFC00000));
  kernel->FreeTexture(plain);
  kernel->FreeTexture(mipmapped);
}

// Scaled full screen: a 64x48 logical screen on a 160x90 device is drawn at
// scale 1.875 from pixel 20 (pillarbox), on 64x80 at scale 1 from row 16
// (letterbox). The borders keep the clear colour.
class ScaledPicture : public GraphicsTest {};

// Right and bottom follow from the scale: 64 * 1.875 = 120 pixels wide gives borders of (160 -
// 120) / 2 = 20 and a right edge of 140; 48 rows at scale 1 on 80 give borders of 16 and a bottom
// edge of 64. Each case starts and releases its own kernel.
TEST_F(ScaledPicture, LogicalScreenIsScaledAndCentredBetweenBorders) {
  struct Case {
    int deviceWidth, deviceHeight;
    int left, top, right, bottom;  // the logical screen's pixels, right and bottom exclusive
  } cases[] = {{160, 90, 20, 0, 140, 90}, {64, 80, 0, 16, 64, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceWidth);
    Screen screen;
    screen.width = 64;
    screen.height = 48;
    screen.windowed = false;
    screen.scaled = true;
    screen.deviceWidth = c.deviceWidth;
    screen.deviceHeight = c.deviceHeight;
    ASSERT_TRUE(Start(Device::Gl, screen)) << kernel->GetErrorText();
    EXPECT_EQ(window.backBuffer.x, c.deviceWidth);
    EXPECT_EQ(window.backBuffer.y, c.deviceHeight);

    ASSERT_TRUE(kernel->Gfx_BeginScene());
    kernel->ClearScreen(0xFF000080);
    // Wider than the logical screen: the borders must stay clear.
    const TexturedQuad all = Quad(-16, -16, 80, 64, 0xFFFFFFFF);
    kernel->DrawQuad(&all);
    // The last logical pixel, drawn red, must land on the last scaled pixel at right - 1, bottom -
    // 1.
    const TexturedQuad corner = Quad(63, 47, 64, 48, 0xFFFF0000);
    kernel->DrawQuad(&corner);
    kernel->EndScene();
    const auto pixels = Read();
    ASSERT_EQ(pixels.width, c.deviceWidth);
    // For 160 x 90, midX is 80 and midY 45.
    const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
    EXPECT_TRUE(PixelIs(pixels, c.left, midY, 0xFFFFFFFF));
    EXPECT_TRUE(PixelIs(pixels, midX, c.top, 0xFFFFFFFF));
    EXPECT_TRUE(PixelIs(pixels, c.right - 1, c.bottom - 1, 0xFFFF0000));
    // Border pixels are checked only on the sides that have a border.
    if (c.left > 0) {
      EXPECT_TRUE(PixelIs(pixels, c.left - 1, midY, 0xFF000080));
      EXPECT_TRUE(PixelIs(pixels, c.right, midY, 0xFF000080));
    }
    if (c.top > 0) {
      EXPECT_TRUE(PixelIs(pixels, midX, c.top - 1, 0xFF000080));
      EXPECT_TRUE(PixelIs(pixels, midX, c.bottom, 0xFF000080));
    }

    // A clip rectangle partly left of the logical screen stops at its border.
    ASSERT_TRUE(kernel->Gfx_BeginScene());
    kernel->ClearScreen(0xFF000080);
    // The clip spans logical x -10..9, so only columns 0..9 of the logical screen remain.
    kernel->SetClipRect(-10, 0, 20, 48);
    kernel->DrawQuad(&all);
    kernel->EndScene();
    const auto clipped = Read();
    const float s = kernel->ScreenScale();
    // For 160 x 90 the clip ends at 20 + int(18.75) = 38: pixel 37 is white and 39 background,
    // while 38, partly covered, goes unchecked. For 64 x 80 it ends at 10.
    const int clipRight = c.left + static_cast<int>(s * 10.0f);
    EXPECT_TRUE(PixelIs(clipped, c.left, midY, 0xFFFFFFFF));
    EXPECT_TRUE(PixelIs(clipped, clipRight - 1, midY, 0xFFFFFFFF));
    EXPECT_TRUE(PixelIs(clipped, clipRight + 1, midY, 0xFF000080));
    if (c.left > 0) {
      EXPECT_TRUE(PixelIs(clipped, c.left - 1, midY, 0xFF000080));
    }

    // Released before the next case starts its own kernel.
    kernel->Release();
  }
}

}  // namespace
}  // namespace graphics_test
