#pragma once
// Game objects and particle entities on a recording kernel that also keeps
// texels of textures made in memory, counts locks, records clip rectangles
// and draws integers from a seed the test sets.
#include <map>
#include <memory>
#include <vector>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "Kestrum/Engine/GameObject/CGameObjectTable.h"
#include "Kestrum/Engine/GameObject/CParticleSystemEntity.h"
#include "tests/framework/entities/EntityTestSupport.h"
#include "tests/hge/draw/ParticleFixture.h"
#include "tests/hge/draw/RecordingHGE.h"

namespace gameobject_test {

struct Clip {
  int x, y, w, h;
  bool operator==(const Clip& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

class TexelHGE : public drawtest::RecordingHGE {
 public:
  // A texture whose texels are the alphas given, row by row, over white.
  TextureHandle AddTexels(int width, int height, const std::vector<uint32_t>& alphas) {
    const TextureHandle texture = AddTexture(width, height);
    std::vector<uint32_t>& argb = texels[texture];
    for (uint32_t alpha : alphas) argb.push_back(alpha << 24 | 0xFFFFFF);
    return texture;
  }

  // As the real kernel, refuses a rectangle outside the texture.
  uint32_t* LockTexture(TextureHandle texture, bool, int x, int y, int width, int height) override {
    auto it = texels.find(texture);
    if (it == texels.end()) return nullptr;
    const drawtest::FakeTexture& size = textures[texture];
    if (x < 0 || y < 0 || int64_t{x} + width > size.width || int64_t{y} + height > size.height) return nullptr;
    ++locks;
    return it->second.data() + static_cast<size_t>(y) * textures[texture].width + x;
  }
  void UnlockTexture(TextureHandle) override { ++unlocks; }
  void SeedRandom(unsigned int value) override { seed = value; }
  int RandomInt(int min, int max) override {
    seed = 214013u * seed + 2531011u;
    return min + static_cast<int>((seed >> 16) % static_cast<uint32_t>(max - min + 1));
  }
  void SetClipRect(int x, int y, int width, int height) override { clips.push_back({x, y, width, height}); }

  std::map<TextureHandle, std::vector<uint32_t>> texels;
  std::vector<Clip> clips;
  int locks = 0;
  int unlocks = 0;
};

using Kestrum::CAnimation;
using Kestrum::CGameObjectBase;
using Kestrum::CGameObjectTable;
using Kestrum::CParticleSystemEntity;
using ZOLTFramework::CEntity;

constexpr double kPi = 3.14159265358979323846;

// One frame of the texture's rectangle, hot spot at the given point.
inline CAnimation* FrameOf(TextureHandle texture, float x, float y, float w, float h, float hotX, float hotY) {
  auto* animation = new CAnimation(Kestrum::TexturePtr(), 1, 0.0f, 0, 0, w, h);
  animation->SetTexture(texture);
  animation->SetTextureRect(x, y, w, h);
  animation->SetHotSpot(hotX, hotY);
  return animation;
}

class GameObjectTest : public entity_test::EntityTest {
 protected:
  void TearDown() override { engine.DeleteManager(); }

  CGameObjectBase* MakeObject(const std::string& name, CAnimation* animation, float x = 0, float y = 0) {
    return new CGameObjectBase(name, animation, x, y, 0, 0, 1, 1);
  }
  CGameObjectBase* MakeObject(const std::string& name) { return MakeObject(name, FrameOf(0, 0, 0, 16, 16, 8, 8)); }

  // A .psi file the kernel serves: an endless emitter of long-lived particles.
  void AddPsi(const std::string& name, int rate = 10) {
    kernel.AddFile(name, drawtest::PsiBytes(drawtest::PlainInfo(nullptr, rate)));
  }

  TexelHGE kernel;
};

}  // namespace gameobject_test
