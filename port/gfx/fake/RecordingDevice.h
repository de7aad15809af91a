#pragma once
// A device without GL for tests: the same checks, lock rules and state as the
// real one (DeviceBase), and a written record of what was asked of it.
#include <deque>
#include <map>
#include <vector>

#include "port/gfx/DeviceBase.h"

namespace port::gfx::fake {

struct DrawRecord {
  uint32_t type = 0;
  uint32_t primitiveCount = 0;
  std::vector<Vertex> vertices;   // from the draw's first vertex up to the highest one used
  std::vector<uint16_t> indices;  // empty for DrawPrimitive
  Texture* textures[2] = {nullptr, nullptr};
  // The state the draw was made with.
  std::map<uint32_t, uint32_t> renderStates;
  std::map<uint32_t, uint32_t> stageStates[2];
  Matrix view = Matrix::Identity(), projection = Matrix::Identity(), texture1 = Matrix::Identity();
  Viewport viewport;
  Surface* colourTarget = nullptr;

  uint32_t State(uint32_t state) const;
  uint32_t Stage(uint32_t stage, uint32_t state) const;
};

struct ClearRecord {
  std::vector<Rect> rects;  // inside the viewport
  uint32_t flags = 0;
  uint32_t colour = 0;
  float z = 0;
  Surface* colourTarget = nullptr;
};

enum class Op {
  RenderState, StageState, SetTexture, Transform, Viewport, RenderTarget, Clear, BeginScene, EndScene,
  Present, Draw, Reset,
};

// One call that passed its checks, in order. stage/key/value as the call
// took them (Transform: key = which; Draw/Clear: value = index into draws/clears).
struct Call {
  Op op;
  uint32_t stage = 0;
  uint32_t key = 0;
  uint32_t value = 0;
  const void* object = nullptr;
};

class RecordingDevice final : public DeviceBase {
 public:
  explicit RecordingDevice(const PresentParams& params);

  // Answers of TestCooperativeLevel, one per call, before the forced level.
  void ScriptCooperativeLevels(std::vector<Result> answers) { mScripted.assign(answers.begin(), answers.end()); }
  Result TestCooperativeLevel() override;
  // Every Create* (textures, depth surfaces) fails with OutOfMemory while on.
  void FailCreates(bool on) { mFailCreates = on; }

  const std::vector<Call>& calls() const { return mCalls; }
  const std::vector<DrawRecord>& draws() const { return mDraws; }
  const std::vector<ClearRecord>& clears() const { return mClears; }
  const std::vector<std::pair<uint32_t, Matrix>>& transforms() const { return mTransforms; }
  const std::vector<Viewport>& viewports() const { return mViewports; }
  int resets() const { return mResets; }
  int presents() const { return mPresents; }
  // Texel rectangles written back by write unlocks, in order.
  const std::vector<std::pair<Texture*, Rect>>& uploads() const { return mUploads; }
  void ClearRecords();

 protected:
  int MaxTextureSize() const override { return 16384; }
  Result OnCreateTexture(Texture&) override;
  void OnReleaseTexture(Texture&) override {}
  Result OnCreateDepthSurface(Surface&) override;
  void OnReleaseSurface(Surface&) override {}
  void OnUpload(Texture& texture, const Rect& rect) override { mUploads.emplace_back(&texture, rect); }
  Result OnReadTarget(Texture& texture, Pixels* out) override;
  Result OnReadBackBuffer(Pixels* out) override;
  Result OnReset(const PresentParams& params) override;
  void OnStateReset() override {}
  void OnRenderTarget() override;
  void OnRenderState(uint32_t state, uint32_t value) override;
  void OnStageState(uint32_t stage, uint32_t state, uint32_t value) override;
  void OnTexture(uint32_t stage) override;
  void OnTransform(uint32_t which) override;
  void OnViewport() override;
  Result OnClear(const std::vector<Rect>& rects, uint32_t flags, uint32_t colour, float z) override;
  void OnBeginScene() override { mCalls.push_back({Op::BeginScene}); }
  void OnEndScene() override { mCalls.push_back({Op::EndScene}); }
  Result OnPresent() override;
  Result OnDraw(const DrawCall& call) override;

 private:
  void SizeBackBuffer(const PresentParams& params);

  std::deque<Result> mScripted;
  bool mFailCreates = false;
  std::vector<Call> mCalls;
  std::vector<DrawRecord> mDraws;
  std::vector<ClearRecord> mClears;
  std::vector<std::pair<uint32_t, Matrix>> mTransforms;
  std::vector<Viewport> mViewports;
  std::vector<std::pair<Texture*, Rect>> mUploads;
  int mResets = 0;
  int mPresents = 0;
  Pixels mBackBuffer;  // only clears reach it
};

}  // namespace port::gfx::fake
