// The sprite scene of bench_sprites built from scripts: SPRITES "Sprite"
// entities over one SIZE x SIZE alpha-blended texture, created by a Lua
// script and moved every frame by one script loop that calls each entity's
// SetXY; the entity manager updates and draws them in a real 1024x768 window
// with Present, frame rate unlimited. After 30 warm-up frames, FRAMES frames
// are timed; prints the milliseconds per frame and the share of the frame the
// script loop took. Defaults: SPRITES=10000 SIZE=32 FRAMES=300.
//
// Compare with bench_sprites at the same SIZE, on the same machine state:
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=ON && cmake --build build/release -j 4 --target bench_sprites bench_script_sprites
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SIZE=32 build/release/bench/bench_sprites
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SIZE=32 build/release/bench/bench_script_sprites
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "Kestrum/Engine/CSpriteExEntity.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/HGE.h"
#include "platform/GameLog.h"
#include "port/services.h"
#include "port/testing/Headless.h"
#include "port/testing/ImageFixtures.h"
#include "resources/ResourceScriptManager.h"

bool BindEntity();
bool BindSprite();

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kWarmUpFrames = 30;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

// The scene's script: the entities and their motion live in Lua.
const char kScript[] = R"(
function MakeSprites(count, size, texture)
  math.randomseed(1)
  sprites, xs, ys, dxs, dys = {}, {}, {}, {}, {}
  right, bottom = 1024 - size, 768 - size
  for i = 1, count do
    local s = CreateSpriteEntity()
    s:SetSprite(texture)
    s:SetHotSpot(0, 0)
    sprites[i] = s
    xs[i], ys[i] = math.random() * right, math.random() * bottom
    dxs[i], dys[i] = math.random() * 4 - 2, math.random() * 4 - 2
    s:SetXY(xs[i], ys[i])
  end
end

function MoveSprites()
  local sprites, xs, ys, dxs, dys, right, bottom = sprites, xs, ys, dxs, dys, right, bottom
  for i = 1, #sprites do
    local x, y = xs[i] + dxs[i], ys[i] + dys[i]
    if x < 0 or x > right then dxs[i] = -dxs[i] end
    if y < 0 or y > bottom then dys[i] = -dys[i] end
    xs[i], ys[i] = x, y
    sprites[i]:SetXY(x, y)
  end
end
)";

// The same soft disc as bench_sprites, as a PNG file.
std::vector<uint32_t> Disc(int size) {
  std::vector<uint32_t> argb(static_cast<size_t>(size) * size);
  const float centre = 0.5f * static_cast<float>(size), radius = centre;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
      const float a = d >= radius ? 0.0f : 1.0f - d / radius;
      const auto alpha = static_cast<uint32_t>(255.0f * std::sqrt(a));
      argb[static_cast<size_t>(y) * size + x] = alpha << 24 | 0xFF8040u | static_cast<uint32_t>(x * 255 / size) << 8;
    }
  }
  return argb;
}

class SceneEngine : public ZOLTFramework::CEngine {
 public:
  SceneEngine() { mEntityManager = new EntityManager(); }
  ~SceneEngine() override { DeleteManager(); }
  void DeleteManager() {
    delete mEntityManager;
    mEntityManager = nullptr;
  }
  HGE* Kernel() { return mHGE; }
  // Textures by file name, as the sprites ask for them.
  void StartResources() { mResourceManager = new ResourceScriptManager(); }

  int frames = 300;
  int frame = 0;
  Clock::time_point start;
  Clock::duration scriptTime{};
  double msPerFrame = 0;
  double scriptMsPerFrame = 0;
};

SceneEngine* gScene = nullptr;

bool Frame() {
  SceneEngine& s = *gScene;
  const Clock::time_point before = Clock::now();
  Kestrum::CScriptManager::Instance().CallFunction("MoveSprites");
  if (s.frame > kWarmUpFrames) s.scriptTime += Clock::now() - before;
  s.GetEntityManager()->Update(s.Kernel()->GetFrameDelta());
  ++s.frame;
  if (s.frame == kWarmUpFrames + 1) s.start = Clock::now();
  if (s.frame == kWarmUpFrames + s.frames + 1) {
    s.msPerFrame = Milliseconds(Clock::now() - s.start).count() / s.frames;
    s.scriptMsPerFrame = Milliseconds(s.scriptTime).count() / s.frames;
    return true;
  }
  return false;
}

bool Render() {
  HGE* hge = gScene->Kernel();
  if (!hge->Gfx_BeginScene()) return false;
  hge->ClearScreen(0xFF000000);
  gScene->GetEntityManager()->Render();
  hge->EndScene();
  return false;
}

}  // namespace

int main() {
  const int sprites = EnvInt("SPRITES", 10000);
  const int size = EnvInt("SIZE", 32);

  port::InstallRealServices();
  const std::string folder = port::testing::MakeTempFolder("bench_script_sprites");
  GameLog::Instance().SetFolder(folder);
  const std::string texture = folder + "disc.png";
  const std::vector<uint8_t> png = port::testing::PngBytes(size, size, Disc(size));
  std::ofstream(texture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

  SceneEngine scene;
  gScene = &scene;
  scene.frames = EnvInt("FRAMES", 300);
  HGE* hge = scene.Kernel();
  hge->SetBoolState(UseSound, false);
  hge->SetBoolState(Windowed, true);
  hge->SetIntState(ScreenWidth, kScreenWidth);
  hge->SetIntState(ScreenHeight, kScreenHeight);
  hge->SetIntState(FrameRate, 0);
  hge->SetBoolState(HideCursor, false);
  hge->SetStringState(Title, "Script sprite bench");
  hge->SetCallbackState(FrameCallback, Frame);
  hge->SetCallbackState(RenderCallback, Render);
  if (!hge->System_Initiate()) {
    std::fprintf(stderr, "bench_script_sprites: %s\n", hge->GetErrorText());
    return 1;
  }
  scene.StartResources();

  ScriptRegistrars::Instance().Add(&BindEntity);
  ScriptRegistrars::Instance().Add(&BindSprite);
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();
  host.DoString(kScript);
  host.CallFunction("MakeSprites", sprites, size, texture);
  scene.GetEntityManager()->Update(0.0f);
  // Every sprite is in the render list, with the whole texture.
  const std::vector<ZOLTFramework::CEntity*> drawn = scene.GetEntityManager()->GetRenderList();
  const auto* first = drawn.empty() ? nullptr : dynamic_cast<const Kestrum::CSpriteExEntity*>(drawn.front());
  const bool textured = first && first->GetTextureRect().x2 == static_cast<float>(size);
  const size_t made = drawn.size();

  const bool ran = hge->System_Start();
  Kestrum::CScriptManager::DestroyInstance();
  scene.DeleteManager();
  if (!ran || scene.msPerFrame <= 0 || made != static_cast<size_t>(sprites) || !textured) {
    std::fprintf(stderr, "bench_script_sprites: %zu of %d sprites drawn%s, or the loop ended early\n", made, sprites,
                 textured ? "" : " without their texture");
    return 1;
  }
  std::printf("script sprites %d, size %d px, %d frames: %.2f ms per frame (script loop %.2f ms)\n", sprites, size,
              scene.frames, scene.msPerFrame, scene.scriptMsPerFrame);
  return 0;
}
