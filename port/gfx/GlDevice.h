#pragma once
// The device over fixed-function OpenGL (compatibility context): FBOs for
// render targets, client arrays for draws, texture combiners for the stages,
// one sampler object per stage.
//
// The back buffer is the window's own framebuffer whenever the window shows
// it one to one (same size, 8-bit colour, no depth buffer asked): Present
// then only swaps, and the driver can start on the next frame while it
// finishes this one. Otherwise it is an FBO that Present copies, scaled and
// centred, into the window. Either way row 0 is the top of the picture for
// every call of the device (viewports, clears, read-back); only the window's
// framebuffer is stored bottom-up, which the projection and the viewport
// take care of.
#include <memory>

#include "port/gfx/DeviceBase.h"
#include "port/os/SdlSubsystem.h"

namespace port::gfx {

class GlDevice final : public DeviceBase {
 public:
  // window null: a hidden 1x1 window of the device's own (Present fails).
  static Result Create(os::NativeWindow* window, const PresentParams& params,
                       std::unique_ptr<IDevice>* out);
  ~GlDevice() override;

 protected:
  int MaxTextureSize() const override { return mMaxTextureSize; }
  Result OnCreateTexture(Texture& texture) override;
  Result OnCreateTextureFromPixels(Texture& texture, const uint8_t* bgra) override;
  Result OnFetchShadow(Texture& texture) override;
  void OnReleaseTexture(Texture& texture) override;
  Result OnCreateDepthSurface(Surface& surface) override;
  void OnReleaseSurface(Surface& surface) override;
  void OnUpload(Texture& texture, const Rect& rect) override;
  Result OnReadTarget(Texture& texture, Pixels* out) override;
  Result OnReadBackBuffer(Pixels* out) override;
  Result OnReset(const PresentParams& params) override;
  void OnStateReset() override { mDirty = kAll; }
  void OnRenderTarget() override { mDirty |= kTarget | kViewport | kMatrices; }
  void OnRenderState(uint32_t state, uint32_t value) override;
  void OnStageState(uint32_t stage, uint32_t state, uint32_t value) override;
  void OnTexture(uint32_t) override { mDirty |= kStages; }
  void OnTransform(uint32_t) override { mDirty |= kMatrices; }
  void OnViewport() override { mDirty |= kViewport | kMatrices; }
  Result OnClear(const std::vector<Rect>& rects, uint32_t flags, uint32_t colour, float z) override;
  Result OnPresent() override;
  Result OnDraw(const DrawCall& call) override;

 private:
  enum : uint32_t {
    kRaster = 1, kBlend = 2, kDepth = 4, kAlpha = 8, kStages = 16, kMatrices = 32, kViewport = 64,
    kTarget = 128, kAll = 255,
  };

  GlDevice() = default;
  Result Init(os::NativeWindow* window, const PresentParams& params);
  void MakeCurrent();
  Result AllocateBackBuffer(const PresentParams& params);
  // Whether the window's framebuffer can be the back buffer of these
  // parameters at the window's present size.
  bool WindowFramebufferFits(const PresentParams& params) const;
  void ChooseBackBuffer(const PresentParams& params);
  // Drawing goes into the window's framebuffer with y running up.
  bool DrawingBottomUp() const;
  int GlRow(int top, int height) const;
  // Storage for the texture with `top` as its top level (null: undefined
  // texels), the lower levels filtered from it.
  Result CreateStorage(Texture& texture, const uint8_t* top);
  void UploadLowerLevels(Texture& texture, const uint8_t* top);
  void Sync();
  void ApplyRaster();
  void ApplyBlend();
  void ApplyDepth();
  void ApplyAlpha();
  void ApplyStages();
  void ApplyMatrices();
  void ApplyViewport();
  void ApplyTarget();
  int EnabledStages() const;
  Result ReadFramebuffer(uint32_t framebuffer, int width, int height, Pixels* out);

  std::unique_ptr<os::SdlSubsystem> mVideo;  // held for a window of our own
  void* mWindow = nullptr;   // SDL_Window*
  void* mContext = nullptr;  // SDL_GLContext
  bool mOwnWindow = false;
  int mMaxTextureSize = 0;
  int mUnits = 0;
  uint32_t mBackFramebuffer = 0;
  bool mDirect = false;          // the back buffer is the window's framebuffer
  // The window's framebuffer can be drawn into: 8 bits for R, G and B, one
  // sample, and GL turns pictures over for it.
  bool mWindowColour8 = false;
  int mWindowAlphaBits = 0;
  void* mFrameFence = nullptr;  // GLsync: the frame presented last
  uint32_t mBackColour = 0;  // renderbuffer
  uint32_t mSamplers[kMaxStages] = {};
  uint32_t mDirty = kAll;
};

}  // namespace port::gfx
