// Drawing: scenes, the batch of lines, triangles and quads in one locked
// vertex buffer, blend modes, clipping and the global transform.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ZOLTFramework/ClampNumber.h"
#include "hge/HGE_Impl.h"
#include "hge/HGE_Impl_GraphicsState.h"
#include "port/gfx/Matrix.h"
#include "port/os/DisplayInfo.h"

namespace gfx = port::gfx;
using Gfx = HGE_Impl::GraphicsState;

namespace {

// Source factor of an explicit blend: the first bit of the table that is set.
uint32_t SourceFactor(int blend) {
  // When several source bits are set, the table's order decides which one wins. With no source bit
  // set the result is SrcAlpha, the default that GfxInitStates also sets.
  static const struct { int bit; uint32_t factor; } kTable[] = {
      {BlendSrcZero, gfx::blend::Zero},
      {BlendSrcOne, gfx::blend::One},
      {BlendSrcColor, gfx::blend::SrcColor},
      {BlendSrcInvColor, gfx::blend::InvSrcColor},
      {BlendSrcInvAlpha, gfx::blend::InvSrcAlpha},
      {BlendSrcDestAlpha, gfx::blend::DestAlpha},
      {BlendSrcInvDestAlpha, gfx::blend::InvDestAlpha},
      {BlendSrcDestColor, gfx::blend::DestColor},
      {BlendSrcInvDestColor, gfx::blend::InvDestColor},
  };
  for (const auto& row : kTable) {
    if (blend & row.bit) return row.factor;
  }
  return gfx::blend::SrcAlpha;
}

// Uses the same first-bit-wins rule. With no destination bit set the result is InvSrcAlpha,
// matching the default destination factor.
uint32_t DestFactor(int blend) {
  static const struct { int bit; uint32_t factor; } kTable[] = {
      {BlendDestZero, gfx::blend::Zero},
      {BlendDestOne, gfx::blend::One},
      {BlendDestSrcColor, gfx::blend::SrcColor},
      {BlendDestInvSrcColor, gfx::blend::InvSrcColor},
      {BlendDestSrcAlpha, gfx::blend::SrcAlpha},
      {BlendDestDestAlpha, gfx::blend::DestAlpha},
      {BlendDestInvDestAlpha, gfx::blend::InvDestAlpha},
      {BlendDestDestColor, gfx::blend::DestColor},
      {BlendDestInvDestColor, gfx::blend::InvDestColor},
  };
  for (const auto& row : kTable) {
    if (blend & row.bit) return row.factor;
  }
  return gfx::blend::InvSrcAlpha;
}

// Treats kind as the number of vertices per primitive, the same multiplier that GfxFlush and the
// Draw methods use to place vertices.
int MaxPrimitives(int kind) { return Gfx::kVertexCount / kind; }

}  // namespace

// --- states ---

void HGE_Impl::GfxInitStates() {
  Gfx& g = *mGfx;
  gfx::IDevice& d = *g.device;
  d.SetRenderState(gfx::rs::CullMode, gfx::cull::None);
  d.SetRenderState(gfx::rs::Lighting, 0);
  d.SetRenderState(gfx::rs::AlphaBlendEnable, 1);
  d.SetRenderState(gfx::rs::SrcBlend, gfx::blend::SrcAlpha);
  d.SetRenderState(gfx::rs::DestBlend, gfx::blend::InvSrcAlpha);
  // With the alpha test at reference 1 and GreaterEqual, pixels with alpha 0 are discarded.
  d.SetRenderState(gfx::rs::AlphaTestEnable, 1);
  d.SetRenderState(gfx::rs::AlphaRef, 1);
  d.SetRenderState(gfx::rs::AlphaFunc, gfx::cmp::GreaterEqual);

  // Stage 0 multiplies the texture by the vertex colour, both in colour and in alpha.
  d.SetTextureStageState(0, gfx::tss::ColorOp, gfx::top::Modulate);
  d.SetTextureStageState(0, gfx::tss::ColorArg1, gfx::ta::Texture);
  d.SetTextureStageState(0, gfx::tss::ColorArg2, gfx::ta::Diffuse);
  d.SetTextureStageState(0, gfx::tss::AlphaOp, gfx::top::Modulate);
  d.SetTextureStageState(0, gfx::tss::AlphaArg1, gfx::ta::Texture);
  d.SetTextureStageState(0, gfx::tss::AlphaArg2, gfx::ta::Diffuse);
  d.SetTextureStageState(0, gfx::tss::MipFilter, gfx::tfilter::Point);
  // Both calls flush first. Here that does nothing, because GfxFlush returns at once when no
  // buffer is locked.
  GfxApplyTextureFilter();
  GfxApplyTextureClamp();

  // The mask stage reads the second coordinates, which DrawQuad maps.
  d.SetTextureStageState(1, gfx::tss::TextureTransformFlags, gfx::ttff::Count2);
  d.SetTextureStageState(1, gfx::tss::TexCoordIndex, 1);
  d.SetTextureStageState(1, gfx::tss::AddressU, gfx::taddr::Clamp);
  d.SetTextureStageState(1, gfx::tss::AddressV, gfx::taddr::Clamp);
  d.SetTextureStageState(1, gfx::tss::BorderColor, 0);

  g.primitives = 0;
  g.kind = PrimitiveQuads;
  // -1 marks the blend as unknown, so the next GfxApplyBlend sets every state. Stage textures of 0
  // force the next non-zero bind to happen.
  g.blend = -1;
  for (int stage = 0; stage < 2; ++stage) {
    g.stageTexture[stage] = 0;
    g.stageWidth[stage] = g.stageHeight[stage] = 0;
  }
}

void HGE_Impl::GfxApplyTextureFilter() {
  if (!GfxHasDevice()) return;
  // The flush draws what was queued under the old filter before the filter changes.
  GfxFlush(false);
  const uint32_t filter = mTextureFilter ? gfx::tfilter::Linear : gfx::tfilter::Point;
  mGfx->device->SetTextureStageState(0, gfx::tss::MagFilter, filter);
  mGfx->device->SetTextureStageState(0, gfx::tss::MinFilter, filter);
}

void HGE_Impl::GfxApplyTextureClamp() {
  if (!GfxHasDevice()) return;
  // Wrap or clamp applies to stage 0 only; the mask stage is always clamped.
  GfxFlush(false);
  const uint32_t address = mTextureClamp ? gfx::taddr::Clamp : gfx::taddr::Wrap;
  mGfx->device->SetTextureStageState(0, gfx::tss::AddressU, address);
  mGfx->device->SetTextureStageState(0, gfx::tss::AddressV, address);
}

// The pending batch has been drawn by the caller. A plain blend after an
// explicit one (or the first blend after a reset) sets every state, so that
// no factor of the earlier value stays in force.
void HGE_Impl::GfxApplyBlend(int blend) {
  Gfx& g = *mGfx;
  gfx::IDevice& d = *g.device;
  if (blend & BlendExplicit) {
    d.SetRenderState(gfx::rs::SrcBlend, SourceFactor(blend));
    d.SetRenderState(gfx::rs::DestBlend, DestFactor(blend));
    // In this branch stage 1 multiplies the mask's colour into the result of stage 0.
    d.SetTextureStageState(1, gfx::tss::ColorOp, gfx::top::Modulate);
    d.SetTextureStageState(1, gfx::tss::ColorArg1, gfx::ta::Texture);
    d.SetTextureStageState(1, gfx::tss::ColorArg2, gfx::ta::Current);
  } else {
    const bool all = g.blend == -1 || (g.blend & BlendExplicit);
    // changed holds only the bits that differ from the last plain blend. For example, going from
    // BlendAlphaBlend|BlendZWrite to BlendAlphaBlend gives changed = BlendZWrite, so only the
    // z-write state is set.
    const int changed = all ? ~0 : (blend ^ g.blend);
    // Always set, because an explicit blend may have replaced the source factor.
    d.SetRenderState(gfx::rs::SrcBlend, gfx::blend::SrcAlpha);
    if (changed & BlendAlphaBlend) {
      d.SetRenderState(gfx::rs::DestBlend,
                       (blend & BlendAlphaBlend) ? gfx::blend::InvSrcAlpha : gfx::blend::One);
    }
    if (changed & BlendZWrite) d.SetRenderState(gfx::rs::ZWriteEnable, (blend & BlendZWrite) ? 1 : 0);
    if (changed & BlendColorAdd) {
      d.SetTextureStageState(0, gfx::tss::ColorOp,
                             (blend & BlendColorAdd) ? gfx::top::Add : gfx::top::Modulate);
    }
    d.SetTextureStageState(1, gfx::tss::ColorOp, gfx::top::Modulate);
    d.SetTextureStageState(1, gfx::tss::ColorArg1, gfx::ta::Texture);
    d.SetTextureStageState(1, gfx::tss::ColorArg2, gfx::ta::Current);
    d.SetTextureStageState(1, gfx::tss::AlphaOp, gfx::top::Modulate);
    d.SetTextureStageState(1, gfx::tss::AlphaArg1, gfx::ta::Texture);
    d.SetTextureStageState(1, gfx::tss::AlphaArg2, gfx::ta::Current);
  }
  g.blend = blend;
}

// Also caches the handle and the size of the texture's top level. The sizes become 0 when there is
// no texture or the query fails, and DrawQuad's mask mapping reads them.
void HGE_Impl::GfxBindTexture(int stage, TextureHandle texture) {
  Gfx& g = *mGfx;
  gfx::Texture* deviceTexture = g.DeviceTexture(texture);
  g.device->SetTexture(static_cast<uint32_t>(stage), deviceTexture);
  g.stageTexture[stage] = texture;
  gfx::SurfaceDesc desc;
  if (deviceTexture && g.device->GetLevelDesc(deviceTexture, &desc) == gfx::result::Ok) {
    g.stageWidth[stage] = desc.width;
    g.stageHeight[stage] = desc.height;
  } else {
    g.stageWidth[stage] = g.stageHeight[stage] = 0;
  }
}

// Projection = Scaling(sx, sy, 1) . Translation(ox - 0.5, oy + 0.5, 0)
//              . OrthoOffCenterLH(x, x + w, -(y + h), -y, 0, 1).
// The half-pixel shift puts texel centres on pixel centres.
void HGE_Impl::GfxSetProjection(int x, int y, int width, int height, float ox, float oy, float sx,
                                float sy, bool apply) {
  Gfx& g = *mGfx;
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  // Width and height are at least 1, so the orthographic range is never empty.
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float h = static_cast<float>(height > 0 ? height : 1);
  g.projection = gfx::MatrixScaling(sx, sy, 1.0f) * gfx::MatrixTranslation(ox - 0.5f, oy + 0.5f, 0.0f) *
                 gfx::MatrixOrthoOffCenterLH(l, l + w, -(t + h), -t, 0.0f, 1.0f);
  if (apply && g.device) g.device->SetTransform(gfx::ts::Projection, g.projection);
}

void HGE_Impl::GfxSetScreenProjection(bool apply) {
  const float s = ScreenScale();
  // sy = -s and the negated y offset fit the negated y range of the orthographic matrix. As a
  // result, screen y grows downward and the offset moves the picture down.
  GfxSetProjection(0, 0, mScreenWidth, mScreenHeight, static_cast<float>(ScreenOffsetX()),
                   -static_cast<float>(ScreenOffsetY()), s, -s, apply);
}

// --- the batch ---

// Draws what the batch holds; the buffer is locked again unless the scene
// ends.
void HGE_Impl::GfxFlush(bool endOfScene) {
  // With no locked buffer, there is no scene and nothing is done.
  if (!mGfx || !mGfx->vertices) return;
  Gfx& g = *mGfx;
  gfx::IDevice& d = *g.device;
  d.UnlockBuffer(g.vertexBuffer);
  g.vertices = nullptr;
  if (g.primitives > 0) {
    const auto count = static_cast<uint32_t>(g.primitives);
    switch (g.kind) {
      case PrimitiveQuads:
        // Quads are drawn indexed: count * 4 vertices and count * 2 triangles. For example, 3
        // quads use 12 vertices and 6 triangles.
        d.DrawIndexedPrimitive(gfx::prim::TriangleList, 0, count * 4, 0, count * 2);
        break;
      case PrimitiveTriangles:
        d.DrawPrimitive(gfx::prim::TriangleList, 0, count);
        break;
      case PrimitiveLines:
        d.DrawPrimitive(gfx::prim::LineList, 0, count);
        break;
    }
    g.primitives = 0;
  }
  if (endOfScene) return;
  void* data = nullptr;
  // The buffer is locked again from its start, so the next batch writes from vertex 0. If the lock
  // fails, vertices stays null and draw calls do nothing until the next scene.
  if (d.LockBuffer(g.vertexBuffer, 0, 0, &data) == gfx::result::Ok) {
    g.vertices = static_cast<QuadVertex*>(data);
  }
}

// --- scenes ---

bool HGE_Impl::Gfx_BeginScene(RenderTargetHandle target) {
  if (!mGfx || !mGfx->device) return false;
  Gfx& g = *mGfx;
  // IsDeviceLost may already reset the device. The cooperative level is then read again, so that a
  // device still not reset is restored here.
  if (IsDeviceLost()) return false;

  const gfx::Result level = g.device->TestCooperativeLevel();
  if (level == gfx::result::DeviceLost) return false;
  if (level == gfx::result::DeviceNotReset) {
    // In windowed mode the windowed set takes the desktop's current format before the restore, and
    // mScreenBpp follows it.
    if (mWindowed) {
      auto* display = port::Services().display;
      const int32_t format = display ? display->DesktopMode().format : gfx::fmt::Unknown;
      if (format == gfx::fmt::Unknown) {
        PostError("Can't determine desktop video mode");
        return false;
      }
      g.sets[Gfx::kWindowedSet].bbFormat = format;
      mScreenBpp = Gfx::BitsPerPixel(format);
    }
    if (!GfxRestore()) return false;
  }

  // A non-null vertex pointer means a scene is already open.
  if (g.vertices) {
    PostError("Gfx_BeginScene: Scene is already being rendered");
    return false;
  }

  // Surfaces change only when the target differs. A render target draws into level 0 of its
  // texture with its own depth surface, if it has one, or with z off.
  if (target != g.currentTarget) {
    gfx::Surface* colour = g.screenSurface;
    gfx::Surface* depth = g.screenDepth;
    const Gfx::TargetRecord* record = nullptr;
    if (target) {
      record = g.FindTarget(target);
      gfx::Texture* texture = record ? g.DeviceTexture(record->texture) : nullptr;
      colour = nullptr;
      if (texture) g.device->GetSurfaceLevel(texture, &colour);
      depth = record ? record->depthSurface : nullptr;
    }
    if (!colour || g.device->SetRenderTarget(colour, depth) != gfx::result::Ok) {
      PostError("Gfx_BeginScene: Can't set render target");
      return false;
    }
    if (record) {
      g.device->SetRenderState(gfx::rs::ZEnable, depth ? gfx::zb::True : gfx::zb::False);
      // A render target gets a plain projection over its own size, with no screen scale or offset.
      GfxSetProjection(0, 0, record->width, record->height, 0.0f, 0.0f, 1.0f, -1.0f, true);
    } else {
      g.device->SetRenderState(gfx::rs::ZEnable, mDepthBuffer ? gfx::zb::True : gfx::zb::False);
      GfxSetScreenProjection(true);
    }
    // A target switch always drops the global transform.
    g.view = gfx::Matrix::Identity();
    g.device->SetTransform(gfx::ts::View, g.view);
    g.currentTarget = target;
  }

  g.device->BeginScene();
  void* data = nullptr;
  // If the buffer cannot be locked, the scene is ended again and the call fails.
  if (g.device->LockBuffer(g.vertexBuffer, 0, 0, &data) != gfx::result::Ok || !data) {
    g.device->EndScene();
    return false;
  }
  g.vertices = static_cast<QuadVertex*>(data);
  return true;
}

void HGE_Impl::EndScene() {
  if (!mGfx || !mGfx->device) return;
  GfxFlush(true);
  mGfx->device->EndScene();
  // Only scenes drawn to the screen are presented; a render-target scene is just ended.
  if (mGfx->currentTarget == 0) mGfx->device->Present();
}

void HGE_Impl::ClearScreen(uint32_t color) {
  if (!GfxDeviceUsable()) return;
  Gfx& g = *mGfx;
  gfx::IDevice& d = *g.device;
  // What is batched was drawn before the clear, so the clear wipes it.
  GfxFlush(false);
  // In a render target the clear covers the whole target, and its depth too when it has a depth
  // surface.
  if (g.currentTarget) {
    const Gfx::TargetRecord* record = g.FindTarget(g.currentTarget);
    const bool depth = record && record->depthSurface;
    d.Clear(0, nullptr, gfx::clear::Target | (depth ? gfx::clear::ZBuffer : 0u), color, 1.0f, 0);
    return;
  }
  // The whole back buffer, borders of scaled full screen included.
  const auto& set = g.CurrentSet();
  gfx::Viewport viewport;
  viewport.width = static_cast<uint32_t>(set.bbWidth);
  viewport.height = static_cast<uint32_t>(set.bbHeight);
  d.SetViewport(viewport);
  // The viewport and projection are first widened to the whole back buffer. The final
  // SetClipRect(0, 0, 0, 0) then puts back the full-screen clip and the screen projection.
  GfxSetProjection(0, 0, set.bbWidth, set.bbHeight, 0.0f, 0.0f, 1.0f, -1.0f, true);
  const bool depth = mDepthBuffer && g.screenDepth;
  d.Clear(0, nullptr, gfx::clear::Target | (depth ? gfx::clear::ZBuffer : 0u), color, 1.0f, 0);
  SetClipRect(0, 0, 0, 0);
}

// --- primitives ---

void HGE_Impl::DrawQuad(const TexturedQuad* quad) {
  if (!mGfx || !mGfx->vertices || !quad) return;
  Gfx& g = *mGfx;
  // The batch breaks whenever the kind, capacity, either texture or the blend differs from what is
  // pending.
  if (g.kind != PrimitiveQuads || g.primitives >= Gfx::kQuadCount ||
      quad->texture != g.stageTexture[0] || quad->secondTexture != g.stageTexture[1] ||
      quad->blend != g.blend) {
    GfxFlush(false);
    // A failed relock leaves no buffer, and the quad is dropped.
    if (!g.vertices) return;
    g.kind = PrimitiveQuads;
    if (quad->blend != g.blend) GfxApplyBlend(quad->blend);
    if (quad->texture != g.stageTexture[0]) GfxBindTexture(0, quad->texture);
    if (quad->secondTexture != g.stageTexture[1]) GfxBindTexture(1, quad->secondTexture);
  }

  QuadVertex* out = g.vertices + g.primitives * 4;
  std::memcpy(out, quad->v, sizeof quad->v);
  if (quad->secondTexture) {
    // The mask's mapping: its span is scaled to the texture's span (in
    // texels of each), then by the quad's own scale, less the offset.
    // Computed per vertex, so that quads batched together keep their own.
    const QuadVertex* v = quad->v;
    const float w1 = static_cast<float>(g.stageWidth[0]) * (v[1].tx - v[0].tx);
    const float h1 = static_cast<float>(g.stageHeight[0]) * (v[2].ty - v[1].ty);
    const float w2 = static_cast<float>(g.stageWidth[1]) * (v[1].tx2 - v[0].tx2);
    const float h2 = static_cast<float>(g.stageHeight[1]) * (v[2].ty2 - v[1].ty2);
    // For example, a 256-texel texture spanning 0.5 gives w1 = 128, and a 64-texel mask spanning 1
    // gives w2 = 64. With secondScaleX 1, scaleX is 2, so the mask coordinates span 2 and one mask
    // texel falls on each texture texel.
    const float scaleX = w1 / w2 / quad->secondScaleX;
    const float scaleY = h1 / h2 / quad->secondScaleY;
    for (int i = 0; i < 4; ++i) {
      out[i].tx2 = v[i].tx2 * scaleX - quad->secondOffsetX;
      out[i].ty2 = v[i].ty2 * scaleY - quad->secondOffsetY;
    }
  }
  ++g.primitives;
}

void HGE_Impl::DrawTriangle(const TexturedTriangle* triangle) {
  if (!mGfx || !mGfx->vertices || !triangle) return;
  Gfx& g = *mGfx;
  if (g.kind != PrimitiveTriangles || g.primitives >= MaxPrimitives(PrimitiveTriangles) ||
      triangle->texture != g.stageTexture[0] || triangle->blend != g.blend) {
    GfxFlush(false);
    if (!g.vertices) return;
    g.kind = PrimitiveTriangles;
    if (triangle->blend != g.blend) GfxApplyBlend(triangle->blend);
    if (triangle->texture != g.stageTexture[0]) GfxBindTexture(0, triangle->texture);
    // Triangles carry no mask, so any bound mask texture is unbound.
    if (g.stageTexture[1]) GfxBindTexture(1, 0);
  }
  std::memcpy(g.vertices + g.primitives * 3, triangle->v, sizeof triangle->v);
  ++g.primitives;
}

void HGE_Impl::DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
  if (!mGfx || !mGfx->vertices) return;
  Gfx& g = *mGfx;
  if (g.kind != PrimitiveLines || g.primitives >= MaxPrimitives(PrimitiveLines) ||
      g.stageTexture[0] || g.stageTexture[1] || g.blend != BlendDefault) {
    GfxFlush(false);
    if (!g.vertices) return;
    g.kind = PrimitiveLines;
    if (g.blend != BlendDefault) GfxApplyBlend(BlendDefault);
    if (g.stageTexture[0]) GfxBindTexture(0, 0);
    if (g.stageTexture[1]) GfxBindTexture(1, 0);
  }
  QuadVertex* out = g.vertices + g.primitives * 2;
  // Zeroing the vertex leaves its texture coordinates at 0; the second vertex copies the first and
  // then moves.
  out[0] = QuadVertex{};
  out[0].x = x1;
  out[0].y = y1;
  out[0].z = z;
  out[0].color = color;
  out[1] = out[0];
  out[1].x = x2;
  out[1].y = y2;
  ++g.primitives;
}

QuadVertex* HGE_Impl::BeginBatch(int kind, TextureHandle texture, TextureHandle secondTexture,
                                 int blend, int* maxPrimitives) {
  // maxPrimitives is 0 on every failure path.
  if (maxPrimitives) *maxPrimitives = 0;
  if (!mGfx || !mGfx->vertices) return nullptr;
  if (kind != PrimitiveLines && kind != PrimitiveTriangles && kind != PrimitiveQuads) {
    LogWarning("BeginBatch: unknown primitive kind %d", kind);
    return nullptr;
  }
  Gfx& g = *mGfx;
  // The flush always happens, even when nothing changes, so the returned pointer is the start of
  // an empty buffer.
  GfxFlush(false);
  if (!g.vertices) return nullptr;
  g.kind = kind;
  if (blend != g.blend) GfxApplyBlend(blend);
  if (texture != g.stageTexture[0]) GfxBindTexture(0, texture);
  if (secondTexture != g.stageTexture[1]) GfxBindTexture(1, secondTexture);
  // The caller may write up to this many primitives and then reports the count it used through
  // EndBatch.
  if (maxPrimitives) *maxPrimitives = MaxPrimitives(kind);
  return g.vertices;
}

// The count is held to what the buffer can take.
void HGE_Impl::EndBatch(int count) {
  if (!mGfx || !mGfx->vertices) return;
  Gfx& g = *mGfx;
  const int most = MaxPrimitives(g.kind);
  // A negative count becomes 0 and a count above capacity becomes the capacity.
  g.primitives = count < 0 ? 0 : (count > most ? most : count);
}

// --- clipping and the global transform ---

namespace {

// A scaled clip value truncated toward zero; bounded far beyond any screen so
// that sums of two stay in range.
int64_t TruncateScaled(float value) {
  // Twice the bound, 8e18, is still below the int64 maximum of about 9.22e18, so adding two
  // clamped values cannot overflow.
  constexpr int64_t kBound = 4'000'000'000'000'000'000;
  return std::clamp(ZOLTFramework::ClampToInteger<int64_t>(value), -kBound, kBound);
}

int ToInt(int64_t value) {
  // Saturates at the int range instead of wrapping.
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void HGE_Impl::SetClipRect(int x, int y, int width, int height) {
  if (!mGfx || !mGfx->device) return;
  Gfx& g = *mGfx;
  // Inside a render target its own pixels count: no scale, no borders.
  const Gfx::TargetRecord* target = g.currentTarget ? g.FindTarget(g.currentTarget) : nullptr;
  // v values are the viewport in back-buffer pixels, including the border offset. p values are the
  // projection rectangle in scaled pixels, without it. rx and ry are the scaled size of the
  // drawable area.
  const float s = target ? 1.0f : ScreenScale();
  const int ox = target ? 0 : ScreenOffsetX();
  const int oy = target ? 0 : ScreenOffsetY();
  const int rx = target ? target->width : static_cast<int>(s * static_cast<float>(mScreenWidth));
  const int ry = target ? target->height : static_cast<int>(s * static_cast<float>(mScreenHeight));

  // A width of 0 means no clipping: the whole screen, or the whole render target.
  if (width == 0) {
    x = 0;
    y = 0;
    width = mScreenWidth;
    height = mScreenHeight;
    if (target) {
      width = target->width;
      height = target->height;
    }
  }
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);

  // The products are truncated as floats always were, but the clamping runs
  // in 64 bits: a rectangle far off screen must not overflow on its way in.
  int64_t vx = TruncateScaled(s * fx + static_cast<float>(ox));
  // For example, with s = 2, ox = 100 and a rectangle of (10, 0, 50, 40): vx = 120, vw = 100, px =
  // 20, pw = 100.
  int64_t vy = TruncateScaled(s * fy + static_cast<float>(oy));
  int64_t vw = TruncateScaled(s * fw);
  int64_t vh = TruncateScaled(s * fh);
  int64_t px = TruncateScaled(s * fx);
  int64_t py = TruncateScaled(s * fy);
  int64_t pw = TruncateScaled(s * fw);
  int64_t ph = TruncateScaled(s * fh);

  // A part left of or above the area is cut off, and the width shrinks by the same amount.
  if (vx < ox) {
    vw -= ox - vx;
    vx = ox;
  }
  if (vy < oy) {
    vh -= oy - vy;
    vy = oy;
  }
  // A rectangle wholly beyond the right or bottom edge becomes empty, placed at that edge.
  if (vx > ox + rx) {
    vx = ox + rx;
    vw = 0;
  }
  if (vy > oy + ry) {
    vy = oy + ry;
    vh = 0;
  }
  if (vx + vw > ox + rx) vw = ox + rx - vx;
  if (vy + vh > oy + ry) vh = oy + ry - vy;
  if (vw < 0) vw = 0;
  if (vh < 0) vh = 0;

  // The projection rectangle is clipped to 0 to rx and 0 to ry. It is not floored at 0 in width,
  // which ToInt later keeps within int.
  if (px < 0) {
    pw += px;
    px = 0;
  }
  if (py < 0) {
    ph += py;
    py = 0;
  }
  if (px + pw > rx) pw = rx - px;
  if (py + ph > ry) ph = ry - py;

  // Whatever was queued is drawn under the old clip before the viewport changes.
  GfxFlush(false);
  gfx::Viewport viewport;
  viewport.x = static_cast<uint32_t>(vx);
  viewport.y = static_cast<uint32_t>(vy);
  viewport.width = static_cast<uint32_t>(vw);
  viewport.height = static_cast<uint32_t>(vh);
  g.device->SetViewport(viewport);
  // Off screen the viewport is empty and the projection only has to stay in
  // range.
  GfxSetProjection(ToInt(px), ToInt(py), ToInt(pw), ToInt(ph), 0.0f, 0.0f, s, -s, true);
}

void HGE_Impl::SetGlobalTransform(float x, float y, float dx, float dy, float rotation,
                                  float hscale, float vscale) {
  if (!GfxDeviceUsable()) return;
  Gfx& g = *mGfx;
  // A vscale of 0 resets the view to identity.
  if (vscale == 0.0f) {
    g.view = gfx::Matrix::Identity();
  } else {
    // Moves (x, y) to the origin, scales, rotates by -rotation, then moves to (x + dx, y + dy).
    // With no rotation and unit scales, this is a shift by (dx, dy).
    g.view = gfx::MatrixTranslation(-x, -y, 0.0f) * gfx::MatrixScaling(hscale, vscale, 1.0f) *
             gfx::MatrixRotationZ(-rotation) * gfx::MatrixTranslation(x + dx, y + dy, 0.0f);
  }
  // Whatever was queued is drawn under the old view before the new one is set.
  GfxFlush(false);
  g.device->SetTransform(gfx::ts::View, g.view);
}
