/*
 * Stands in for a real device by recording what DeviceBase asks of it through its On* hooks. Each
 * hook appends a Call to mCalls in order. Draws, clears, transforms, viewports and uploads also
 * get a fuller entry in their own list. The only pixels kept are a back buffer that is sized on
 * construction and on each Reset, and that only clears paint. ClearRecords empties the logs but
 * keeps the back buffer and any scripted answers.
 */
#include "port/gfx/fake/RecordingDevice.h"

#include <cstring>

namespace port::gfx::fake {

// A state that was never set reads as 0, the same as one set to 0.
uint32_t DrawRecord::State(uint32_t state) const {
  auto it = renderStates.find(state);
  return it == renderStates.end() ? 0 : it->second;
}

uint32_t DrawRecord::Stage(uint32_t stage, uint32_t state) const {
  // Only stages 0 and 1 are kept, so any other stage reads as 0 instead of indexing past
  // stageStates.
  if (stage > 1) return 0;
  auto it = stageStates[stage].find(state);
  return it == stageStates[stage].end() ? 0 : it->second;
}

RecordingDevice::RecordingDevice(const PresentParams& params) {
  InitState(params);
  SizeBackBuffer(params);
}

Result RecordingDevice::TestCooperativeLevel() {
  // Scripted answers are used up one per call, in the order given; once they run out, DeviceBase
  // answers.
  if (!mScripted.empty()) {
    const Result answer = mScripted.front();
    mScripted.pop_front();
    return answer;
  }
  return DeviceBase::TestCooperativeLevel();
}

void RecordingDevice::ClearRecords() {
  mCalls.clear();
  mDraws.clear();
  mClears.clear();
  mTransforms.clear();
  mViewports.clear();
  mUploads.clear();
  mResets = 0;
  mPresents = 0;
}

Result RecordingDevice::OnCreateTexture(Texture&) { return mFailCreates ? result::OutOfMemory : result::Ok; }

Result RecordingDevice::OnCreateDepthSurface(Surface&) {
  return mFailCreates ? result::OutOfMemory : result::Ok;
}

Result RecordingDevice::OnReadTarget(Texture& texture, Pixels* out) {
  out->width = texture.width();
  out->height = texture.height();
  // Textures are never drawn into, so a read-back is width*height*4 zero bytes; a 4x2 texture
  // gives 32.
  out->bgra.assign(static_cast<size_t>(texture.width()) * texture.height() * 4, 0);
  return result::Ok;
}

Result RecordingDevice::OnReadBackBuffer(Pixels* out) {
  *out = mBackBuffer;
  return result::Ok;
}

Result RecordingDevice::OnReset(const PresentParams& params) {
  mCalls.push_back({Op::Reset});
  ++mResets;
  // Resizing also sets every pixel back to zero, so colours from earlier clears are lost.
  SizeBackBuffer(params);
  return result::Ok;
}

void RecordingDevice::SizeBackBuffer(const PresentParams& params) {
  mBackBuffer.width = params.bbWidth;
  mBackBuffer.height = params.bbHeight;
  mBackBuffer.bgra.assign(static_cast<size_t>(params.bbWidth) * params.bbHeight * 4, 0);
}

void RecordingDevice::OnRenderTarget() {
  mCalls.push_back({Op::RenderTarget, 0, 0, 0, ColourTarget()});
  mViewports.push_back(CurrentViewport());
}

void RecordingDevice::OnRenderState(uint32_t state, uint32_t value) {
  mCalls.push_back({Op::RenderState, 0, state, value});
}

void RecordingDevice::OnStageState(uint32_t stage, uint32_t state, uint32_t value) {
  mCalls.push_back({Op::StageState, stage, state, value});
}

void RecordingDevice::OnTexture(uint32_t stage) {
  mCalls.push_back({Op::SetTexture, stage, 0, 0, BoundTexture(stage)});
}

void RecordingDevice::OnTransform(uint32_t which) {
  mCalls.push_back({Op::Transform, 0, which});
  mTransforms.emplace_back(which, Transform(which));
}

void RecordingDevice::OnViewport() {
  mCalls.push_back({Op::Viewport});
  mViewports.push_back(CurrentViewport());
}

Result RecordingDevice::OnClear(const std::vector<Rect>& rects, uint32_t flags, uint32_t colour, float z) {
  // The value is the index the new ClearRecord takes, so calls()[i].value finds it in clears();
  // Draw does the same with draws().
  mCalls.push_back({Op::Clear, 0, 0, static_cast<uint32_t>(mClears.size())});
  mClears.push_back({rects, flags, colour, z, ColourTarget()});
  // Only colour clears of the back buffer paint pixels; clears of other targets are only logged.
  if ((flags & clear::Target) && ColourTarget()->kind() == Surface::Kind::BackBuffer) {
    for (const Rect& r : rects) {
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          // Rows are width pixels of 4 bytes each, so in a 4-wide buffer pixel (2,1) starts at
          // byte (1*4+2)*4 = 24; colour is copied in host byte order.
          std::memcpy(mBackBuffer.bgra.data() + (static_cast<size_t>(y) * mBackBuffer.width + x) * 4, &colour, 4);
        }
      }
    }
  }
  return result::Ok;
}

Result RecordingDevice::OnPresent() {
  mCalls.push_back({Op::Present});
  ++mPresents;
  return result::Ok;
}

Result RecordingDevice::OnDraw(const DrawCall& call) {
  DrawRecord d;
  d.type = call.type;
  d.primitiveCount = call.primitiveCount;
  d.vertices.resize(call.vertexCount);
  std::memcpy(d.vertices.data(), call.vertices, static_cast<size_t>(call.vertexCount) * sizeof(Vertex));
  // A null index pointer means a non-indexed draw and leaves indices empty; otherwise elementCount
  // indices are copied.
  if (call.indices) d.indices.assign(call.indices, call.indices + call.elementCount);
  // Bound textures, states, matrices, viewport and target are copied now, so later state changes
  // leave this record as it was.
  d.textures[0] = BoundTexture(0);
  d.textures[1] = BoundTexture(1);
  d.renderStates = RenderStates();
  d.stageStates[0] = StageStates(0);
  d.stageStates[1] = StageStates(1);
  d.view = Transform(ts::View);
  d.projection = Transform(ts::Projection);
  d.texture1 = Transform(ts::Texture1);
  d.viewport = CurrentViewport();
  d.colourTarget = ColourTarget();
  mCalls.push_back({Op::Draw, 0, call.type, static_cast<uint32_t>(mDraws.size())});
  mDraws.push_back(std::move(d));
  return result::Ok;
}

}  // namespace port::gfx::fake
