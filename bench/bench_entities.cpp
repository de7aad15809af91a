// One frame of a full scene: the entity manager's update and drawing pass
// over screens with a few thousand entities, the render list re-sorted as a
// fading screen moves in Z; finding a button by its full name, and the
// deepest entity of a chain of long names; and the game's end, the manager
// deleting every entity, as the count of entities grows; and the frame after
// a script destroyed half of them, or the children of one parent.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "bench/SceneEngine.h"

namespace {

using ZOLTFramework::CEntity;

using bench::SceneEngine;

class Ticking : public CEntity {
 public:
  void Update(float dt) override { mTime += dt; }
  void Render() override { benchmark::DoNotOptimize(GetScrX() + GetScrY() + GetScrOpacity()); }
  float mTime = 0.0f;
};

// 20 screens on their own layers, each with 10 groups of 10 entities.
CEntity* BuildScene(EntityManager& manager) {
  CEntity* first = nullptr;
  for (int s = 0; s < 20; ++s) {
    auto* screen = new Ticking();
    screen->SetName("screen" + std::to_string(s));
    screen->SetLayer(static_cast<float>(s % 5 + 1));
    manager.RegisterEntity(screen);
    if (!first) first = screen;
    for (int g = 0; g < 10; ++g) {
      auto* group = new Ticking();
      group->SetName("group" + std::to_string(g));
      group->AttachTo(screen);
      group->SetZ(static_cast<float>(g));
      manager.RegisterEntity(group);
      for (int e = 0; e < 10; ++e) {
        auto* entity = new Ticking();
        entity->SetName("button" + std::to_string(e));
        entity->AttachTo(group);
        entity->SetXY(static_cast<float>(e * 10), 5.0f);
        entity->SetZ(static_cast<float>(e) * 0.1f);
        manager.RegisterEntity(entity);
      }
    }
  }
  manager.Update(0.0f);
  return first;
}

void BM_EntityFrame(benchmark::State& state) {
  SceneEngine engine;
  CEntity* fading = BuildScene(engine.Manager());
  float z = 0.0f;
  for (auto _ : state) {
    fading->SetZ(z += 0.01f);
    engine.Manager().Update(0.016f);
    engine.Manager().Render();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(engine.Manager().GetEntities().size()));
}
BENCHMARK(BM_EntityFrame);

void BM_FindEntityByFullName(benchmark::State& state) {
  SceneEngine engine;
  BuildScene(engine.Manager());
  for (auto _ : state) benchmark::DoNotOptimize(engine.Manager().FindEntity("screen19.group9.button9"));
}
BENCHMARK(BM_FindEntityByFullName);

// The deepest chain a script may build, with names of 20,000 characters:
// a look-up by name compares names up each chain instead of building every
// entity's full name (which cost the depth cubed times the names' length).
void BM_FindEntityInTheDeepestChainOfLongNames(benchmark::State& state) {
  SceneEngine engine;
  const std::string name(20000, 'n');
  CEntity* last = nullptr;
  for (int i = 0; i <= CEntity::kMaxDepth; ++i) {
    auto* entity = new Ticking();
    entity->SetName(name);
    if (last) entity->AttachTo(last);
    engine.Manager().RegisterEntity(entity);
    last = entity;
  }
  engine.Manager().Update(0.0f);
  const std::string fullName = last->GetFullName();
  for (auto _ : state) benchmark::DoNotOptimize(engine.Manager().FindEntity(fullName));
}
BENCHMARK(BM_FindEntityInTheDeepestChainOfLongNames);

// The manager's teardown over a flat scene of that many entities.
void BM_GameEndWithManyEntities(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<SceneEngine>();
    for (int64_t i = 0; i < state.range(0); ++i) engine->Manager().RegisterEntity(new Ticking());
    engine->Manager().Update(0.0f);
    state.ResumeTiming();
    engine.reset();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameEndWithManyEntities)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// The frame after a script destroyed every other entity of a flat scene:
// the manager's sweep deletes half of them.
void BM_SweepOfHalfTheEntities(benchmark::State& state) {
  std::unique_ptr<SceneEngine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    // The last one's end is not timed.
    engine = std::make_unique<SceneEngine>();
    std::vector<CEntity*> entities;
    for (int64_t i = 0; i < state.range(0); ++i) {
      entities.push_back(new Ticking());
      engine->Manager().RegisterEntity(entities.back());
    }
    engine->Manager().Update(0.0f);
    for (std::size_t i = 0; i < entities.size(); i += 2) entities[i]->Destroy();
    state.ResumeTiming();
    engine->Manager().Update(0.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}
BENCHMARK(BM_SweepOfHalfTheEntities)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// The frame after a script destroyed the children of one parent, every one
// or every other one: each leaves its parent's children as it goes.
void BM_SweepOfTheChildrenOfOneParent(benchmark::State& state) {
  const int64_t step = state.range(1);
  std::unique_ptr<SceneEngine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine = std::make_unique<SceneEngine>();
    auto* parent = new Ticking();
    engine->Manager().RegisterEntity(parent);
    std::vector<CEntity*> children;
    for (int64_t i = 0; i < state.range(0); ++i) {
      children.push_back(new Ticking());
      children.back()->AttachTo(parent);
      engine->Manager().RegisterEntity(children.back());
    }
    engine->Manager().Update(0.0f);
    for (std::size_t i = 0; i < children.size(); i += static_cast<std::size_t>(step)) children[i]->Destroy();
    state.ResumeTiming();
    engine->Manager().Update(0.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) / step);
}
BENCHMARK(BM_SweepOfTheChildrenOfOneParent)
    ->ArgsProduct({{10000, 40000, 200000}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
