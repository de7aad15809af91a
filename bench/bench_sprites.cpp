// The sprite scene in the kernel's own loop: SPRITES alpha-blended sprites of
// SIZE x SIZE pixels from one texture, each moved every frame and drawn with
// hgeSprite::Render, in a real 1024x768 window with Present, frame rate
// unlimited. After 30 warm-up frames, FRAMES frames are timed; prints the
// milliseconds per frame. Defaults: SPRITES=10000 SIZE=16 FRAMES=300.
//
// Run (from the source folder):
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=ON && cmake --build build/release -j 4 --target bench_sprites && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SIZE=16 build/release/bench/bench_sprites
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "hge/HGE.h"
#include "hge/hgeSprite.h"
#include "port/services.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kWarmUpFrames = 30;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

struct Mover {
  float x, y, dx, dy;  // pixels, pixels per frame
};

struct Scene {
  HGE* hge = nullptr;
  std::unique_ptr<hgeSprite> sprite;
  std::vector<Mover> movers;
  int size = 16;
  int frames = 300;
  int frame = 0;
  std::chrono::steady_clock::time_point start;
  double msPerFrame = 0;
};

Scene gScene;

// A soft disc: opaque in the middle, fading to transparent at the rim.
TextureHandle MakeDisc(HGE& hge, int size) {
  const TextureHandle texture = hge.CreateTexture(size, size);
  uint32_t* texels = texture ? hge.LockTexture(texture, false) : nullptr;
  if (!texels) return texture;
  const float centre = 0.5f * static_cast<float>(size), radius = centre;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
      const float a = d >= radius ? 0.0f : 1.0f - d / radius;
      const auto alpha = static_cast<uint32_t>(255.0f * std::sqrt(a));
      texels[y * size + x] = alpha << 24 | 0xFF8040u | static_cast<uint32_t>(x * 255 / size) << 8;
    }
  }
  hge.UnlockTexture(texture);
  return texture;
}

bool Frame() {
  Scene& s = gScene;
  const float right = static_cast<float>(kScreenWidth - s.size);
  const float bottom = static_cast<float>(kScreenHeight - s.size);
  for (Mover& m : s.movers) {
    m.x += m.dx;
    m.y += m.dy;
    if (m.x < 0 || m.x > right) m.dx = -m.dx;
    if (m.y < 0 || m.y > bottom) m.dy = -m.dy;
  }
  ++s.frame;
  if (s.frame == kWarmUpFrames + 1) s.start = std::chrono::steady_clock::now();
  if (s.frame == kWarmUpFrames + s.frames + 1) {
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - s.start;
    s.msPerFrame = elapsed.count() / s.frames;
    return true;
  }
  return false;
}

bool Render() {
  Scene& s = gScene;
  if (!s.hge->Gfx_BeginScene()) return false;
  s.hge->ClearScreen(0xFF000000);
  for (const Mover& m : s.movers) s.sprite->Render(m.x, m.y);
  s.hge->EndScene();
  return false;
}

}  // namespace

int main() {
  Scene& s = gScene;
  const int sprites = EnvInt("SPRITES", 10000);
  s.size = EnvInt("SIZE", 16);
  s.frames = EnvInt("FRAMES", 300);

  port::InstallRealServices();
  s.hge = CreateEngine(ENGINE_VERSION);
  s.hge->SetBoolState(UseSound, false);
  s.hge->SetBoolState(Windowed, true);
  s.hge->SetIntState(ScreenWidth, kScreenWidth);
  s.hge->SetIntState(ScreenHeight, kScreenHeight);
  s.hge->SetIntState(FrameRate, 0);
  s.hge->SetBoolState(HideCursor, false);
  s.hge->SetStringState(Title, "Sprite bench");
  s.hge->SetCallbackState(FrameCallback, Frame);
  s.hge->SetCallbackState(RenderCallback, Render);
  if (!s.hge->System_Initiate()) {
    std::fprintf(stderr, "bench_sprites: %s\n", s.hge->GetErrorText());
    s.hge->Release();
    return 1;
  }

  const TextureHandle texture = MakeDisc(*s.hge, s.size);
  const float size = static_cast<float>(s.size);
  s.sprite = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, size, size);
  s.sprite->SetBlendMode(BlendDefault);
  s.hge->SeedRandom(1);
  s.movers.reserve(static_cast<size_t>(sprites));
  for (int i = 0; i < sprites; ++i) {
    Mover m;
    m.x = s.hge->RandomFloat(0.0f, static_cast<float>(kScreenWidth - s.size));
    m.y = s.hge->RandomFloat(0.0f, static_cast<float>(kScreenHeight - s.size));
    m.dx = s.hge->RandomFloat(-2.0f, 2.0f);
    m.dy = s.hge->RandomFloat(-2.0f, 2.0f);
    s.movers.push_back(m);
  }

  const bool ran = s.hge->System_Start();
  s.sprite.reset();
  s.hge->FreeTexture(texture);
  s.hge->Shutdown();
  s.hge->Release();
  if (!ran || s.msPerFrame <= 0) {
    std::fprintf(stderr, "bench_sprites: the loop ended early\n");
    return 1;
  }
  std::printf("sprites %d, size %d px, %d frames: %.2f ms per frame\n", sprites, s.size, s.frames, s.msPerFrame);
  return 0;
}
