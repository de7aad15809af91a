/*
 * Implements the device calls shared by every backend: it validates arguments, keeps the render
 * states, stage states, transforms, targets, viewport and streams, and forwards each accepted
 * change to an On hook the derived device supplies. InitState builds the back buffer and automatic
 * depth surface and then ResetState; Reset resizes those same surfaces, calls OnReset, and
 * restores every default. Draw calls pass CheckDrawState and bounds checks against the bound CPU
 * buffers before Submit hands a DrawCall to OnDraw and counts it.
 */
#include "port/gfx/DeviceBase.h"

#include <algorithm>

namespace port::gfx {

// The vertices or indices a primitive count consumes: two triangles need 6 in a list and 4 in a
// strip or fan. An unknown type, or a count needing more than 32 bits, gives 0.
uint32_t ElementsFor(uint32_t type, uint32_t n) {
  const uint64_t count = n;
  uint64_t elements = 0;
  switch (type) {
    case prim::PointList: elements = count; break;
    case prim::LineList: elements = count * 2; break;
    case prim::LineStrip: elements = count + 1; break;
    case prim::TriangleList: elements = count * 3; break;
    case prim::TriangleStrip:
    case prim::TriangleFan: elements = count + 2; break;
    default: return 0;
  }
  return elements > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(elements);
}

DeviceBase::DeviceBase() = default;
DeviceBase::~DeviceBase() = default;

// Back buffer sides must lie between 1 and the backend's maximum texture size.
Result DeviceBase::CheckParams(const PresentParams& p) const {
  const int maxSize = MaxTextureSize();
  if (p.bbWidth < 1 || p.bbHeight < 1 || p.bbWidth > maxSize || p.bbHeight > maxSize) {
    return result::InvalidCall;
  }
  if (!IsBackBufferFormat(p.bbFormat)) return result::InvalidCall;
  return result::Ok;
}

// The automatic depth surface always exists and is only marked present or absent, so later Resets
// can switch it without recreating it.
void DeviceBase::InitState(const PresentParams& params) {
  mParams = params;
  mBackBuffer = std::make_unique<Surface>(Surface::Kind::BackBuffer, params.bbWidth, params.bbHeight,
                                          params.bbFormat, nullptr);
  mAutoDepth = std::make_unique<Surface>(Surface::Kind::AutoDepth, params.bbWidth, params.bbHeight,
                                         fmt::D16, nullptr);
  mAutoDepth->SetPresent(params.autoDepth16);
  ResetState();
}

void DeviceBase::ResetState() {
  // Depth testing starts on only when the present parameters ask for the automatic depth buffer.
  mRenderStates = {
      {rs::ZEnable, mParams.autoDepth16 ? zb::True : zb::False},
      {rs::FillMode, fill::Solid},
      {rs::ShadeMode, shade::Gouraud},
      {rs::ZWriteEnable, 1},
      {rs::AlphaTestEnable, 0},
      {rs::LastPixel, 1},
      {rs::SrcBlend, blend::One},
      {rs::DestBlend, blend::Zero},
      {rs::CullMode, cull::Ccw},
      {rs::ZFunc, cmp::LessEqual},
      {rs::AlphaRef, 0},
      {rs::AlphaFunc, cmp::Always},
      {rs::DitherEnable, 0},
      {rs::AlphaBlendEnable, 0},
      {rs::FogEnable, 0},
      {rs::SpecularEnable, 0},
      {rs::TextureFactor, 0xFFFFFFFFu},
      {rs::Lighting, 1},
      {rs::Ambient, 0},
      {rs::ColorVertex, 1},
      {rs::BlendOp, blendop::Add},
  };
  for (uint32_t s = 0; s < kMaxStages; ++s) {
    // Stage 0 modulates texture with the incoming colour and takes alpha from the texture; every
    // other stage starts disabled. Each stage reads the texture coordinates of its own index.
    mStageStates[s] = {
        {tss::ColorOp, s == 0 ? top::Modulate : top::Disable},
        {tss::ColorArg1, ta::Texture},
        {tss::ColorArg2, ta::Current},
        {tss::AlphaOp, s == 0 ? top::SelectArg1 : top::Disable},
        {tss::AlphaArg1, ta::Texture},
        {tss::AlphaArg2, ta::Current},
        {tss::TexCoordIndex, s},
        {tss::AddressU, taddr::Wrap},
        {tss::AddressV, taddr::Wrap},
        {tss::AddressW, taddr::Wrap},
        {tss::BorderColor, 0},
        {tss::MagFilter, tfilter::Point},
        {tss::MinFilter, tfilter::Point},
        {tss::MipFilter, tfilter::None},
        {tss::TextureTransformFlags, ttff::Disable},
    };
    mTextures[s] = nullptr;
  }
  // Cleared transforms read back as identity through Transform.
  mTransforms.clear();
  mColourTarget = mBackBuffer.get();
  mDepthTarget = mAutoDepth->present() ? mAutoDepth.get() : nullptr;
  // Must follow the target assignment above, since the viewport is sized from the current colour
  // target.
  SetViewportToTarget();
  mStream = nullptr;
  mStride = 0;
  mIndices = nullptr;
  mBaseVertex = 0;
  mFvf = 0;
  mInScene = false;
}

void DeviceBase::SetViewportToTarget() {
  mViewport = Viewport{0, 0, static_cast<uint32_t>(mColourTarget->width()),
                       static_cast<uint32_t>(mColourTarget->height()), 0.0f, 1.0f};
}

Result DeviceBase::Reset(const PresentParams& params) {
  // A forced loss refuses Reset outright; bad parameters are refused before anything changes.
  if (mForcedLevel == result::DeviceLost) return result::DeviceLost;
  const Result check = CheckParams(params);
  if (check != result::Ok) return check;
  mParams = params;
  // The surfaces are resized in place, so their handles stay the same objects across a Reset.
  mBackBuffer->Resize(params.bbWidth, params.bbHeight, params.bbFormat);
  mAutoDepth->Resize(params.bbWidth, params.bbHeight, fmt::D16);
  mAutoDepth->SetPresent(params.autoDepth16);
  const Result r = OnReset(params);
  // Defaults are restored even when the backend's reset failed; in that case the error is returned
  // and a forced NotReset stays.
  ResetState();
  OnStateReset();
  if (r != result::Ok) return r;
  if (mForcedLevel == result::DeviceNotReset) mForcedLevel = result::Ok;
  return result::Ok;
}

Result DeviceBase::TestCooperativeLevel() { return mForcedLevel; }

// --- State --------------------------------------------------------------------------

uint32_t DeviceBase::RenderState(uint32_t state) const {
  auto it = mRenderStates.find(state);
  // A state never set reads as 0.
  return it == mRenderStates.end() ? 0 : it->second;
}

uint32_t DeviceBase::StageState(uint32_t stage, uint32_t state) const {
  if (stage >= kMaxStages) return 0;
  auto it = mStageStates[stage].find(state);
  return it == mStageStates[stage].end() ? 0 : it->second;
}

const Matrix& DeviceBase::Transform(uint32_t which) const {
  // Returned by reference, so unset transforms share one static identity.
  static const Matrix identity = Matrix::Identity();
  auto it = mTransforms.find(which);
  return it == mTransforms.end() ? identity : it->second;
}

Result DeviceBase::SetRenderTarget(Surface* colour, Surface* depth) {
  // A null colour target means the back buffer.
  if (!colour) colour = mBackBuffer.get();
  if (!LiveSurface(colour) || !colour->IsColour()) return result::InvalidCall;
  if (depth && (!LiveSurface(depth) || !depth->IsDepth())) return result::InvalidCall;
  // The depth surface must cover the colour target: a 640x480 target needs depth of at least
  // 640x480.
  if (depth && (depth->width() < colour->width() || depth->height() < colour->height())) {
    return result::InvalidCall;
  }
  mColourTarget = colour;
  mDepthTarget = depth;
  SetViewportToTarget();
  OnRenderTarget();
  return result::Ok;
}

Result DeviceBase::SetRenderState(uint32_t state, uint32_t value) {
  // Any state number is accepted and stored without checking its value.
  mRenderStates[state] = value;
  OnRenderState(state, value);
  return result::Ok;
}

Result DeviceBase::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
  if (stage >= kMaxStages) return result::InvalidCall;
  mStageStates[stage][state] = value;
  OnStageState(stage, state, value);
  return result::Ok;
}

Result DeviceBase::SetTexture(uint32_t stage, Texture* texture) {
  if (stage >= kMaxStages) return result::InvalidCall;
  if (texture && !LiveTexture(texture)) return result::InvalidCall;
  mTextures[stage] = texture;
  OnTexture(stage);
  return result::Ok;
}

Result DeviceBase::SetTransform(uint32_t which, const Matrix& matrix) {
  mTransforms[which] = matrix;
  OnTransform(which);
  return result::Ok;
}

Result DeviceBase::SetViewport(const Viewport& vp) {
  // Summed in 64 bits so a huge x plus width cannot wrap to a small value and pass.
  const uint64_t right = static_cast<uint64_t>(vp.x) + vp.width;
  const uint64_t bottom = static_cast<uint64_t>(vp.y) + vp.height;
  if (right > static_cast<uint64_t>(mColourTarget->width()) ||
      bottom > static_cast<uint64_t>(mColourTarget->height())) {
    return result::InvalidCall;
  }
  // Written as a negation so that a NaN depth bound is refused too.
  if (!(vp.minZ >= 0.0f && vp.maxZ <= 1.0f && vp.minZ <= vp.maxZ)) return result::InvalidCall;
  mViewport = vp;
  OnViewport();
  return result::Ok;
}

Result DeviceBase::SetStreamSource(Buffer* vertices, uint32_t stride) {
  // Null unbinds the stream; the stride is only checked when drawing.
  if (vertices && (!LiveBuffer(vertices) || vertices->kind() != Buffer::Kind::Vertex)) {
    return result::InvalidCall;
  }
  mStream = vertices;
  mStride = stride;
  OnStreams();
  return result::Ok;
}

Result DeviceBase::SetIndices(Buffer* indices, uint32_t baseVertex) {
  if (indices && (!LiveBuffer(indices) || indices->kind() != Buffer::Kind::Index)) {
    return result::InvalidCall;
  }
  mIndices = indices;
  mBaseVertex = baseVertex;
  OnStreams();
  return result::Ok;
}

Result DeviceBase::SetVertexShader(uint32_t fvf) {
  mFvf = fvf;
  OnStreams();
  return result::Ok;
}

// --- Frame --------------------------------------------------------------------------

Result DeviceBase::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                         uint32_t stencil) {
  if (rectCount > 0 && !rects) return result::InvalidCall;
  if ((flags & (clear::Target | clear::ZBuffer | clear::Stencil)) == 0) return result::InvalidCall;
  if ((flags & clear::Stencil) != 0) return result::InvalidCall;  // no stencil formats here
  // Clearing depth needs a bound depth surface.
  if ((flags & clear::ZBuffer) != 0 && !mDepthTarget) return result::InvalidCall;
  const Rect view{static_cast<int>(mViewport.x), static_cast<int>(mViewport.y),
                  static_cast<int>(mViewport.x + mViewport.width),
                  static_cast<int>(mViewport.y + mViewport.height)};
  std::vector<Rect> areas;
  if (rectCount == 0) {
    if (view.right > view.left && view.bottom > view.top) areas.push_back(view);
  } else {
    for (uint32_t i = 0; i < rectCount; ++i) {
      // Each rectangle is clipped to the viewport: (-10, -10, 50, 50) inside a 640x480 viewport
      // becomes (0, 0, 50, 50); rectangles left empty are dropped.
      Rect r{std::max(rects[i].left, view.left), std::max(rects[i].top, view.top),
             std::min(rects[i].right, view.right), std::min(rects[i].bottom, view.bottom)};
      if (r.right > r.left && r.bottom > r.top) areas.push_back(r);
    }
  }
  // Nothing left to clear succeeds without reaching the backend.
  if (areas.empty()) return result::Ok;
  return OnClear(areas, flags, colour, std::clamp(z, 0.0f, 1.0f));
}

Result DeviceBase::BeginScene() {
  if (mInScene) return result::InvalidCall;
  mInScene = true;
  OnBeginScene();
  return result::Ok;
}

Result DeviceBase::EndScene() {
  if (!mInScene) return result::InvalidCall;
  mInScene = false;
  OnEndScene();
  return result::Ok;
}

Result DeviceBase::Present() {
  // Any forced level, NotReset included, makes Present report DeviceLost.
  if (mForcedLevel != result::Ok) return result::DeviceLost;
  return OnPresent();
}

Result DeviceBase::CheckDrawState() const {
  if (!mInScene) return result::InvalidCall;
  // Only the one vertex layout is drawn, with its exact stride.
  if (mFvf != kQuadVertexFvf || mStride != kQuadVertexStride) return result::InvalidCall;
  if (!mStream || mStream->locked()) return result::InvalidCall;
  return result::Ok;
}

Result DeviceBase::Submit(const DrawCall& call) {
  const Result r = OnDraw(call);
  // Only draws the backend accepts are counted in FlushCount.
  if (r == result::Ok) ++mFlushCount;
  return r;
}

Result DeviceBase::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
  const Result state = CheckDrawState();
  if (state != result::Ok) return state;
  const uint32_t elements = ElementsFor(type, primitiveCount);
  // A zero count of a known type is a successful no-op; an unknown type or an overflowing count is
  // refused.
  if (elements == 0) return primitiveCount == 0 && type >= prim::PointList && type <= prim::TriangleFan
                                ? result::Ok
                                : result::InvalidCall;
  const uint64_t available = mStream->size() / kQuadVertexStride;
  // A triangle list of 2 from vertex 10 needs at least 16 vertices in the stream.
  if (static_cast<uint64_t>(startVertex) + elements > available) return result::InvalidCall;
  DrawCall call;
  call.type = type;
  call.primitiveCount = primitiveCount;
  call.vertices = mStream->data() + static_cast<size_t>(startVertex) * kQuadVertexStride;
  call.vertexCount = elements;
  call.elementCount = elements;
  return Submit(call);
}

Result DeviceBase::DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t numVertices,
                                        uint32_t startIndex, uint32_t primitiveCount) {
  const Result state = CheckDrawState();
  if (state != result::Ok) return state;
  if (!mIndices || mIndices->locked()) return result::InvalidCall;
  const uint32_t elements = ElementsFor(type, primitiveCount);
  if (elements == 0) return primitiveCount == 0 && type >= prim::PointList && type <= prim::TriangleFan
                                ? result::Ok
                                : result::InvalidCall;
  // Indices are 16-bit, so each takes 2 bytes of the index buffer.
  if ((static_cast<uint64_t>(startIndex) + elements) * 2 > mIndices->size()) return result::InvalidCall;
  const uint16_t* indices = reinterpret_cast<const uint16_t*>(mIndices->data()) + startIndex;
  // Every index must name a vertex of the stream: the draw reads CPU memory.
  uint32_t highest = 0;
  for (uint32_t i = 0; i < elements; ++i) highest = std::max<uint32_t>(highest, indices[i]);
  const uint64_t available = mStream->size() / kQuadVertexStride;
  // The highest index is checked against the vertices left after the base vertex.
  if (static_cast<uint64_t>(mBaseVertex) + highest >= available) return result::InvalidCall;
  DrawCall call;
  call.type = type;
  call.primitiveCount = primitiveCount;
  call.vertices = mStream->data() + static_cast<size_t>(mBaseVertex) * kQuadVertexStride;
  // The call's vertices start at the base vertex and reach the highest index used.
  call.vertexCount = highest + 1;
  call.indices = indices;
  call.elementCount = elements;
  return Submit(call);
}

Result DeviceBase::ReadBackBuffer(Pixels* out) {
  // A null output is refused before the backend sees it.
  if (!out) return result::InvalidCall;
  return OnReadBackBuffer(out);
}

}  // namespace port::gfx
