#pragma once
// What the GL device and the recording fake share: the handle registry, the
// argument checks and lock rules, and the current state with Direct3D 8's
// defaults. Subclasses carry the state out (GL) or write it down (fake)
// through the On* hooks, which run only after a call passed its checks.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "port/gfx/Device.h"
#include "port/gfx/DeviceObjects.h"

namespace port::gfx {

// One checked draw, ready to hand to the hardware.
struct DrawCall {
  uint32_t type = 0;
  uint32_t primitiveCount = 0;
  const uint8_t* vertices = nullptr;  // vertex 0 of this draw (start or base vertex applied)
  uint32_t vertexCount = 0;           // vertices readable from `vertices`
  const uint16_t* indices = nullptr;  // null: non-indexed
  uint32_t elementCount = 0;          // vertices (non-indexed) or indices to draw
};

// Vertices (or indices) that primitiveCount primitives of the type use; 0 for
// an unknown type.
uint32_t ElementsFor(uint32_t type, uint32_t primitiveCount);

class DeviceBase : public IDevice {
 public:
  ~DeviceBase() override;

  Result Reset(const PresentParams& params) final;
  const PresentParams& Params() const final { return mParams; }
  Result TestCooperativeLevel() override;
  void ForceCooperativeLevel(Result level) final { mForcedLevel = level; }

  Result CreateTexture(int width, int height, int levels, uint32_t usage, int32_t format, int32_t pool,
                       Texture** out) final;
  Result CreateTextureFromPixels(int width, int height, int32_t format, const uint8_t* bgra, Texture** out,
                                 int levels = 1) final;
  Result ReleaseTexture(Texture* texture) final;
  Result GetLevelDesc(Texture* texture, SurfaceDesc* out) final;
  int GetLevelCount(Texture* texture) final;
  Result GetSurfaceLevel(Texture* texture, Surface** out) final;
  Result CreateDepthSurface16(int width, int height, Surface** out) final;
  Result GetBackBuffer(Surface** out) final;
  Result GetDepthStencil(Surface** out) final;
  Result ReleaseSurface(Surface* surface) final;
  Result LockRect(Texture* texture, const Rect* rect, uint32_t flags, LockedRect* out) final;
  Result UnlockRect(Texture* texture) final;
  Result ReadTexture(Texture* texture, Pixels* out) final;

  Result CreateVertexBuffer(uint32_t bytes, uint32_t fvf, Buffer** out) final;
  Result CreateIndexBuffer(uint32_t bytes, int32_t format, Buffer** out) final;
  Result LockBuffer(Buffer* buffer, uint32_t offset, uint32_t size, void** out) final;
  Result UnlockBuffer(Buffer* buffer) final;
  Result ReleaseBuffer(Buffer* buffer) final;
  Result SetStreamSource(Buffer* vertices, uint32_t stride) final;
  Result SetIndices(Buffer* indices, uint32_t baseVertex) final;
  Result SetVertexShader(uint32_t fvf) final;

  Result SetRenderTarget(Surface* colour, Surface* depth) final;
  Result SetRenderState(uint32_t state, uint32_t value) final;
  Result SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) final;
  Result SetTexture(uint32_t stage, Texture* texture) final;
  Result SetTransform(uint32_t which, const Matrix& matrix) final;
  Result SetViewport(const Viewport& viewport) final;

  Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
               uint32_t stencil) final;
  Result BeginScene() final;
  Result EndScene() final;
  Result Present() final;
  Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) final;
  Result DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                              uint32_t primitiveCount) final;

  Result ReadBackBuffer(Pixels* out) final;
  uint64_t FlushCount() const final { return mFlushCount; }

  // The current state, as the calls left it.
  uint32_t RenderState(uint32_t state) const;
  const std::map<uint32_t, uint32_t>& RenderStates() const { return mRenderStates; }
  const std::map<uint32_t, uint32_t>& StageStates(uint32_t stage) const { return mStageStates[stage % kMaxStages]; }
  uint32_t StageState(uint32_t stage, uint32_t state) const;
  const Matrix& Transform(uint32_t which) const;
  Texture* BoundTexture(uint32_t stage) const { return stage < kMaxStages ? mTextures[stage] : nullptr; }
  const Viewport& CurrentViewport() const { return mViewport; }
  Surface* ColourTarget() const { return mColourTarget; }
  Surface* DepthTarget() const { return mDepthTarget; }
  bool InScene() const { return mInScene; }
  // InvalidCall for sizes beyond the device or a format no back buffer has.
  Result CheckParams(const PresentParams& params) const;

 protected:
  DeviceBase();
  // Fills the present parameters and the defaults; subclasses call it once
  // their own back buffer exists, then apply everything (OnStateReset).
  void InitState(const PresentParams& params);
  Surface* BackBufferSurface() { return mBackBuffer.get(); }
  Surface* AutoDepthSurface() { return mAutoDepth.get(); }
  // Every live texture, for teardown.
  std::vector<Texture*> AllTextures() const;
  std::vector<Surface*> AllDepthSurfaces() const;

  virtual int MaxTextureSize() const = 0;
  virtual Result OnCreateTexture(Texture& texture) = 0;  // storage + the shadow's upload
  // A managed texture of `bgra`'s texels; the texture's shadow is empty. By
  // default the texels become the shadow and OnCreateTexture uploads them.
  virtual Result OnCreateTextureFromPixels(Texture& texture, const uint8_t* bgra);
  // Fills the shadow of a texture whose texels are on the card only.
  virtual Result OnFetchShadow(Texture& texture);
  virtual void OnReleaseTexture(Texture& texture) = 0;
  virtual Result OnCreateDepthSurface(Surface& surface) = 0;
  virtual void OnReleaseSurface(Surface& surface) = 0;
  virtual void OnUpload(Texture& texture, const Rect& rect) = 0;
  virtual Result OnReadTarget(Texture& texture, Pixels* out) = 0;
  virtual Result OnReadBackBuffer(Pixels* out) = 0;
  // The back buffer and the automatic depth surface have their new sizes.
  virtual Result OnReset(const PresentParams& params) = 0;
  // Every state changed (creation and reset).
  virtual void OnStateReset() = 0;
  virtual void OnRenderTarget() = 0;
  virtual void OnRenderState(uint32_t state, uint32_t value) = 0;
  virtual void OnStageState(uint32_t stage, uint32_t state, uint32_t value) = 0;
  virtual void OnTexture(uint32_t stage) = 0;
  virtual void OnTransform(uint32_t which) = 0;
  virtual void OnViewport() = 0;
  // rects: inside the viewport, not empty.
  virtual Result OnClear(const std::vector<Rect>& rects, uint32_t flags, uint32_t colour, float z) = 0;
  virtual void OnBeginScene() {}
  virtual void OnEndScene() {}
  virtual Result OnPresent() = 0;
  virtual Result OnDraw(const DrawCall& call) = 0;
  virtual void OnStreams() {}

 private:
  bool LiveTexture(Texture* texture) const;
  bool LiveBuffer(Buffer* buffer) const;
  bool LiveSurface(Surface* surface) const;
  void ResetState();
  void SetViewportToTarget();
  Result CheckDrawState() const;
  Result Submit(const DrawCall& call);

  PresentParams mParams;
  Result mForcedLevel = result::Ok;
  std::unique_ptr<Surface> mBackBuffer;
  std::unique_ptr<Surface> mAutoDepth;
  std::unordered_map<Texture*, std::unique_ptr<Texture>> mTextureObjects;
  std::unordered_map<Surface*, Texture*> mTextureLevels;
  std::unordered_map<Surface*, std::unique_ptr<Surface>> mDepthObjects;
  std::unordered_map<Buffer*, std::unique_ptr<Buffer>> mBufferObjects;

  std::map<uint32_t, uint32_t> mRenderStates;
  std::map<uint32_t, uint32_t> mStageStates[kMaxStages];
  std::map<uint32_t, Matrix> mTransforms;
  Texture* mTextures[kMaxStages] = {};
  Viewport mViewport;
  Surface* mColourTarget = nullptr;
  Surface* mDepthTarget = nullptr;
  Buffer* mStream = nullptr;
  uint32_t mStride = 0;
  Buffer* mIndices = nullptr;
  uint32_t mBaseVertex = 0;
  uint32_t mFvf = 0;
  bool mInScene = false;
  uint64_t mFlushCount = 0;
};

}  // namespace port::gfx
