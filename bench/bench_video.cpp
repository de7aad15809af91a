// A 640x480, 25 frames-per-second clip decoded and drawn frame by frame:
// each frame's picture is copied into a kernel texture and drawn on the
// offscreen OpenGL device, read back so the GPU's work is inside the time.
//
// BM_VideoFrame/0: no workers, decoding inside the clip's calls.
// BM_VideoFrame/4: four workers at the clip's real pace (one frame every
//   40 ms); "late" counts frames the workers had not ready in time.
// The time is the main thread's processor time of video work per frame: the clip's calls
// ("clip_ms", decoding included without workers) and the copy into the
// texture ("upload_ms"). Drawing the scene ("draw_ms", read back on the
// software renderer) is apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include <time.h>

#include "hge/HGE_Impl.h"
#include "hge/HGE_Impl_GraphicsState.h"
#include "port/gfx/GlGraphics.h"
#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/ManualClock.h"
#include "port/os/fake/RecordingWindow.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"
#include "port/testing/TheoraFixtures.h"
#include "port/video/VideoManager.h"

namespace {

namespace video = port::video;
// The main thread's own processor time: what the workers and other
// processes on the machine take is not in it.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};
using WallClock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 100;
constexpr float kFrameTime = 1.0f / 25;

// A moving pattern, so that every frame carries real work for the decoder.
const std::vector<uint8_t>& ClipBytes() {
  static const std::vector<uint8_t> bytes = [] {
    port::testing::TheoraClipSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.fpsNumerator = 25;
    spec.frames = kFrames;
    spec.quality = 48;
    spec.keyframeInterval = 50;
    spec.pixel = [](int n, int x, int y) {
      return port::testing::Yuv{static_cast<uint8_t>(16 + ((x + 3 * n) ^ (y - 2 * n)) % 220),
                                static_cast<uint8_t>(64 + (x / 4 + n) % 128), static_cast<uint8_t>(64 + (y / 4) % 128)};
    };
    return port::testing::TheoraClipBytes(spec);
  }();
  return bytes;
}

class Scene {
 public:
  Scene() {
    port::testing::UseHeadlessDefaults();
    services_->clock = &clock_;
    services_->window = &window_;
    services_->events = &events_;
    services_->display = &display_;
    services_->system = &system_;
    services_->graphics = &graphics_;
    display_.modes.push_back(port::os::fake::FakeDisplayInfo::Mode(1024, 768));
    hge_ = static_cast<HGE_Impl*>(CreateEngine(ENGINE_VERSION));
    hge_->SetBoolState(UseSound, false);
    hge_->SetBoolState(Windowed, true);
    hge_->SetIntState(ScreenWidth, 1024);
    hge_->SetIntState(ScreenHeight, 768);
    ok_ = hge_->System_Initiate();
    if (ok_) texture_ = hge_->CreateTexture(kWidth, kHeight);
  }
  ~Scene() {
    while (pHGE) pHGE->Release();
  }
  bool ok() const { return ok_ && texture_; }

  void Upload(const video::TheoraVideoFrame& frame) {
    if (uint32_t* texels = hge_->LockTexture(texture_, false)) {
      std::memcpy(texels, frame.getBuffer(), static_cast<size_t>(kWidth) * kHeight * 4);
      hge_->UnlockTexture(texture_);
    }
  }
  void Draw() {
    TexturedQuad q;
    const float xs[4] = {192, 832, 832, 192}, ys[4] = {144, 144, 624, 624};
    for (int v = 0; v < 4; ++v) {
      q.v[v].x = xs[v];
      q.v[v].y = ys[v];
      q.v[v].z = 0.5f;
      q.v[v].color = 0xFFFFFFFF;
      q.v[v].tx = v == 1 || v == 2 ? 1.0f : 0.0f;
      q.v[v].ty = v >= 2 ? 1.0f : 0.0f;
    }
    q.texture = texture_;
    q.blend = BlendDefault;
    hge_->Gfx_BeginScene();
    hge_->ClearScreen(0xFF000000);
    hge_->DrawQuad(&q);
    hge_->EndScene();
    port::gfx::Pixels pixels;
    hge_->mGfx->device->ReadBackBuffer(&pixels);
    benchmark::DoNotOptimize(pixels.bgra.data());
  }

 private:
  port::testing::ScopedServices services_;
  port::os::fake::ManualClock clock_;
  port::os::fake::RecordingWindow window_;
  port::os::fake::EventQueue events_;
  port::os::fake::FakeDisplayInfo display_;
  port::os::fake::FixedSystemInfo system_;
  port::gfx::GlGraphics graphics_;
  HGE_Impl* hge_ = nullptr;
  bool ok_ = false;
  TextureHandle texture_ = 0;
};

void BM_VideoFrame(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  Scene scene;
  if (!scene.ok()) {
    state.SkipWithError("no offscreen device");
    return;
  }
  video::Settings::workers = workers;
  video::TheoraVideoManager manager(workers);
  video::TheoraVideoClip* clip = manager.createVideoClip(
      new video::TheoraMemoryFileDataSource(ClipBytes(), "bench.ogv"), video::kOutputModeBgrx, 8, false);
  if (!clip) {
    state.SkipWithError("clip not made");
    return;
  }
  // Workers get a head start, as a clip made when its scene loads does.
  if (workers > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int64_t expected = 0, late = 0;
  double clipSeconds = 0, uploadSeconds = 0, drawSeconds = 0;
  auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
  WallClock::time_point next = WallClock::now();
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    double clipTime = 0, uploadTime = 0;
    video::TheoraVideoFrame* frame = clip->getNextFrame();
    clipTime += since(t);
    if (frame) {
      if (frame->getFrameNumber() != expected) ++late;
      t = Clock::now();
      scene.Upload(*frame);
      uploadTime = since(t);
      t = Clock::now();
      clip->popFrame();
      clipTime += since(t);
    } else {
      ++late;
    }
    t = Clock::now();
    scene.Draw();
    drawSeconds += since(t);
    t = Clock::now();
    clip->update(kFrameTime);
    if (++expected == kFrames) {
      clip->restart();
      expected = 0;
    }
    clipTime += since(t);
    clipSeconds += clipTime;
    uploadSeconds += uploadTime;
    state.SetIterationTime(clipTime + uploadTime);
    if (workers > 0) {
      next += std::chrono::microseconds(40000);
      std::this_thread::sleep_until(next);
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["late"] = static_cast<double>(late);
  state.counters["clip_ms"] = clipSeconds * 1000 / n;
  state.counters["upload_ms"] = uploadSeconds * 1000 / n;
  state.counters["draw_ms"] = drawSeconds * 1000 / n;
  manager.destroyVideoClip(clip);
}
BENCHMARK(BM_VideoFrame)->Arg(0)->Arg(4)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The drawing alone, for subtracting from the figures above.
void BM_DrawOnly(benchmark::State& state) {
  Scene scene;
  if (!scene.ok()) {
    state.SkipWithError("no offscreen device");
    return;
  }
  video::TheoraVideoFrame frame(kWidth, kHeight, 0, 0.0);
  for (auto _ : state) {
    scene.Upload(frame);
    scene.Draw();
  }
}
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
