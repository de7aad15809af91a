// A frame of 10,000 textured, alpha-blended 32x32 quads through the kernel:
// once on the OpenGL device (headless, offscreen driver; each frame is read
// back so that the GPU's work is inside the timing), and once on a device that
// draws nothing, which leaves the cost of the batching path alone.
//
// Frames per second: items_per_second of BM_FrameOfQuads_Gl.
// CPU per quad: 1 / items_per_second of BM_BatchingPath_NullDevice.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "hge/HGE_Impl.h"
#include "hge/HGE_Impl_GraphicsState.h"
#include "port/gfx/DeviceBase.h"
#include "port/gfx/GlGraphics.h"
#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/ManualClock.h"
#include "port/os/fake/RecordingWindow.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"

namespace {

namespace gfx = port::gfx;

// Sets both how many quads Kernel builds and the items counted per iteration on the null device.
constexpr int kQuads = 10000;

// Checks and state as every device keeps them, and nothing drawn.
class NullDevice final : public gfx::DeviceBase {
 public:
  // InitState gives the base class its state, so the checks the base class keeps still run while
  // every hook below does nothing or reports Ok.
  explicit NullDevice(const gfx::PresentParams& params) { InitState(params); }

 protected:
  int MaxTextureSize() const override { return 16384; }
  gfx::Result OnCreateTexture(gfx::Texture&) override { return gfx::result::Ok; }
  void OnReleaseTexture(gfx::Texture&) override {}
  gfx::Result OnCreateDepthSurface(gfx::Surface&) override { return gfx::result::Ok; }
  void OnReleaseSurface(gfx::Surface&) override {}
  void OnUpload(gfx::Texture&, const gfx::Rect&) override {}
  // Reads report NotAvailable, so only the GL benchmark calls Sync.
  gfx::Result OnReadTarget(gfx::Texture&, gfx::Pixels*) override { return gfx::result::NotAvailable; }
  gfx::Result OnReadBackBuffer(gfx::Pixels*) override { return gfx::result::NotAvailable; }
  gfx::Result OnReset(const gfx::PresentParams&) override { return gfx::result::Ok; }
  void OnStateReset() override {}
  void OnRenderTarget() override {}
  void OnRenderState(uint32_t, uint32_t) override {}
  void OnStageState(uint32_t, uint32_t, uint32_t) override {}
  void OnTexture(uint32_t) override {}
  void OnTransform(uint32_t) override {}
  void OnViewport() override {}
  gfx::Result OnClear(const std::vector<gfx::Rect>&, uint32_t, uint32_t, float) override {
    return gfx::result::Ok;
  }
  gfx::Result OnPresent() override { return gfx::result::Ok; }
  gfx::Result OnDraw(const gfx::DrawCall&) override { return gfx::result::Ok; }
};

class NullGraphics final : public gfx::IGraphics {
 public:
  gfx::Result GetAdapterInfo(gfx::AdapterInfo* out) override {
    out->driver = "Null";
    out->maxSimultaneousTextures = 8;
    return gfx::result::Ok;
  }
  // Every device this hands out is a NullDevice, whatever window is passed.
  gfx::Result CreateDevice(port::os::NativeWindow*, const gfx::PresentParams& params,
                           std::unique_ptr<gfx::IDevice>* out) override {
    *out = std::make_unique<NullDevice>(params);
    return gfx::result::Ok;
  }
};

// A 1024x768 windowed kernel on fake platform services and the given device.
class Kernel {
 public:
  // The fake services are installed before CreateEngine, so the engine starts on them rather than
  // on a real window, clock or display.
  explicit Kernel(gfx::IGraphics* graphics) {
    port::testing::UseHeadlessDefaults();
    mServices->clock = &mClock;
    mServices->window = &mWindow;
    mServices->events = &mEvents;
    mServices->display = &mDisplay;
    mServices->system = &mSystem;
    mServices->graphics = graphics;
    mDisplay.modes.push_back(port::os::fake::FakeDisplayInfo::Mode(1024, 768));
    mHge = static_cast<HGE_Impl*>(CreateEngine(ENGINE_VERSION));
    mHge->SetBoolState(UseSound, false);
    mHge->SetBoolState(Windowed, true);
    mHge->SetIntState(ScreenWidth, 1024);
    mHge->SetIntState(ScreenHeight, 768);
    mOk = mHge->System_Initiate();
    // On failure no texture or quads are made; ok() stays false and the benchmark skips with the
    // engine's error text.
    if (!mOk) return;
    mTexture = mHge->CreateTexture(32, 32);
    // If LockTexture returns null the texture is left as created and the quads still draw.
    if (uint32_t* texels = mHge->LockTexture(mTexture, false)) {
      for (int i = 0; i < 32 * 32; ++i) texels[i] = 0x80FFFFFFu | static_cast<uint32_t>(i % 32) << 3;
      mHge->UnlockTexture(mTexture);
    }
    for (int i = 0; i < kQuads; ++i) {
      TexturedQuad q;
      // The moduli 992 and 736 are the screen size minus the quad size, so every quad lies fully
      // on screen; for i = 30, x = 1110 % 992 = 118 and y = 1590 % 736 = 118.
      const float x = static_cast<float>((i * 37) % 992), y = static_cast<float>((i * 53) % 736);
      const float xs[4] = {x, x + 32, x + 32, x}, ys[4] = {y, y, y + 32, y + 32};
      for (int v = 0; v < 4; ++v) {
        q.v[v].x = xs[v];
        q.v[v].y = ys[v];
        q.v[v].z = 0.5f;
        q.v[v].color = 0xFFFFFFFF;
        // Corners go top-left, top-right, bottom-right, bottom-left, so tx is 1 on the right pair,
        // ty is 1 on the bottom pair, and each quad maps the whole texture.
        q.v[v].tx = v == 1 || v == 2 ? 1.0f : 0.0f;
        q.v[v].ty = v >= 2 ? 1.0f : 0.0f;
      }
      q.texture = mTexture;
      q.blend = BlendDefault;
      mQuads.push_back(q);
    }
  }
  // The destructor body runs before any member is destroyed, so the fakes and mServices are still
  // installed while the engine is released, until pHGE is null.
  ~Kernel() {
    while (pHGE) pHGE->Release();
  }
  bool ok() const { return mOk; }
  const char* error() { return mHge->GetErrorText(); }

  // Every quad shares one texture and one blend mode.
  void Frame() {
    mHge->Gfx_BeginScene();
    mHge->ClearScreen(0xFF000000);
    for (const TexturedQuad& q : mQuads) mHge->DrawQuad(&q);
    mHge->EndScene();
  }
  // Waits for the frame's pixels.
  void Sync() {
    gfx::Pixels pixels;
    mHge->mGfx->device->ReadBackBuffer(&pixels);
    benchmark::DoNotOptimize(pixels.bgra.data());
  }

 private:
  // Declared first, so it is constructed before the fakes and destroyed after them.
  port::testing::ScopedServices mServices;
  port::os::fake::ManualClock mClock;
  port::os::fake::RecordingWindow mWindow;
  port::os::fake::EventQueue mEvents;
  port::os::fake::FakeDisplayInfo mDisplay;
  port::os::fake::FixedSystemInfo mSystem;
  HGE_Impl* mHge = nullptr;
  bool mOk = false;
  TextureHandle mTexture = 0;
  std::vector<TexturedQuad> mQuads;
};

void BM_FrameOfQuads_Gl(benchmark::State& state) {
  gfx::GlGraphics graphics;
  Kernel kernel(&graphics);
  if (!kernel.ok()) {
    state.SkipWithError(kernel.error());
    return;
  }
  for (auto _ : state) {
    kernel.Frame();
    kernel.Sync();
  }
  state.SetItemsProcessed(state.iterations());  // frames
}
// Real time is used so that the wait for the GPU in Sync, which may not show as CPU time of the
// thread, is counted in each frame.
BENCHMARK(BM_FrameOfQuads_Gl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchingPath_NullDevice(benchmark::State& state) {
  NullGraphics graphics;
  Kernel kernel(&graphics);
  if (!kernel.ok()) {
    state.SkipWithError(kernel.error());
    return;
  }
  // No Sync here: nothing is drawn, so the loop times only the engine's work on the quads.
  for (auto _ : state) kernel.Frame();
  state.SetItemsProcessed(state.iterations() * kQuads);  // quads
}
BENCHMARK(BM_BatchingPath_NullDevice)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
