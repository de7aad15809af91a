// Many members of one engine list going at once, as a script can make them
// go: drawn entities hidden in one frame (the render list), the objects of a
// game screen's table unregistered, the controls of one listener and the
// child elements of one composition element let go, the screens made current
// one after another removed; and the screen values of the deepest entity of a
// chain as deep as the engine allows. Each leave, and each level of the
// chain, should cost the same whatever the count.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Kestrum/Core/ScreenController.h"
#include "Kestrum/Engine/Composition/CCompositionElement.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "Kestrum/Engine/GameObject/CGameObjectTable.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "ZOLTFramework/ListenerLink.h"
#include "bench/SceneEngine.h"

namespace {

using ZOLTFramework::CEntity;

using bench::SceneEngine;

// Every drawn entity of a flat scene is hidden in one frame.
void BM_HideEveryDrawnEntity(benchmark::State& state) {
  std::unique_ptr<SceneEngine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine = std::make_unique<SceneEngine>();
    std::vector<CEntity*> entities;
    for (int64_t i = 0; i < state.range(0); ++i) {
      entities.push_back(new CEntity());
      engine->Manager().RegisterEntity(entities.back());
    }
    engine->Manager().Update(0.0f);
    state.ResumeTiming();
    for (CEntity* entity : entities) entity->SetVisible(false);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HideEveryDrawnEntity)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// A game screen's table takes that many objects, then lets every one go.
void BM_GameObjectTableFilledAndEmptied(benchmark::State& state) {
  std::unique_ptr<SceneEngine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine = std::make_unique<SceneEngine>();
    std::vector<Kestrum::CGameObjectBase*> objects;
    for (int64_t i = 0; i < state.range(0); ++i)
      objects.push_back(new Kestrum::CGameObjectBase("object", nullptr, 0, 0, 0, 0, 1, 1));
    Kestrum::CGameObjectTable table(nullptr);
    state.ResumeTiming();
    for (Kestrum::CGameObjectBase* object : objects) table.RegisterGameObject(object);
    for (Kestrum::CGameObjectBase* object : objects) table.UnregisterGameObject(object);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameObjectTableFilledAndEmptied)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

class Listener : public ZOLTFramework::ListenerLinks<Listener> {};

// That many controls report to one listener; they all go.
void BM_ControlsOfOneListenerGo(benchmark::State& state) {
  Listener listener;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<ZOLTFramework::ListenerLink<Listener>>> links;
    for (int64_t i = 0; i < state.range(0); ++i)
      links.push_back(std::make_unique<ZOLTFramework::ListenerLink<Listener>>(&listener));
    state.ResumeTiming();
    links.clear();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ControlsOfOneListenerGo)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// That many composition elements hang below one parent element; each is let
// go of it.
void BM_ChildElementsOfOneElementLetGo(benchmark::State& state) {
  SceneEngine engine;
  for (auto _ : state) {
    state.PauseTiming();
    auto parent = std::make_unique<Kestrum::CCompositionElement>(nullptr);
    std::vector<std::unique_ptr<Kestrum::CCompositionElement>> children;
    for (int64_t i = 0; i < state.range(0); ++i) {
      children.push_back(std::make_unique<Kestrum::CCompositionElement>(nullptr));
      children.back()->SetParentElement(parent.get());
    }
    state.ResumeTiming();
    for (auto& child : children) child->SetParentElement(nullptr);
    state.PauseTiming();
    children.clear();
    parent.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChildElementsOfOneElementLetGo)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// That many screens were made current one after another; they go in the
// order they came. The controller only passes screen pointers on, so stand-ins
// serve as screens.
void BM_ScreensOnTheStackGo(benchmark::State& state) {
  std::vector<char> standIns(static_cast<std::size_t>(state.range(0)));
  const auto screen = [&](std::size_t i) { return reinterpret_cast<Kestrum::CScreenEx*>(&standIns[i]); };
  for (auto _ : state) {
    state.PauseTiming();
    Kestrum::CScreenController controller;
    for (std::size_t i = 0; i < standIns.size(); ++i) controller.SetCurrentScreen(screen(i));
    state.ResumeTiming();
    for (std::size_t i = 0; i < standIns.size(); ++i) controller.RemoveScreen(screen(i));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScreensOnTheStackGo)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// The screen position of the deepest entity of a chain that deep, each link
// turned and scaled.
void BM_ScreenPositionAtTheEndOfAChain(benchmark::State& state) {
  std::vector<std::unique_ptr<CEntity>> chain;
  for (int64_t i = 0; i < state.range(0); ++i) {
    chain.push_back(std::make_unique<CEntity>());
    chain.back()->SetXY(0.01f, 0.01f);
    chain.back()->SetAngle(0.001f);
    chain.back()->SetScale(1.0001f);
    if (i > 0) chain.back()->AttachTo(chain[static_cast<std::size_t>(i - 1)].get());
  }
  const CEntity& deepest = *chain.back();
  for (auto _ : state) {
    benchmark::DoNotOptimize(deepest.GetScrX() + deepest.GetScrY() + deepest.GetScrXUnrotated() +
                             deepest.GetScrYUnrotated());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // Children first, so that none is left pointing at a freed parent.
  while (!chain.empty()) chain.pop_back();
}
BENCHMARK(BM_ScreenPositionAtTheEndOfAChain)->Arg(64)->Arg(128)->Arg(255);

// Forty chains that deep, made in one frame, join the manager at the frame's
// end: each entity puts its part of the chain in the render list.
void BM_DeepChainsJoinTheManager(benchmark::State& state) {
  std::unique_ptr<SceneEngine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine = std::make_unique<SceneEngine>();
    for (int chain = 0; chain < 40; ++chain) {
      CEntity* previous = nullptr;
      for (int64_t i = 0; i < state.range(0); ++i) {
        auto* entity = new CEntity();
        if (previous) entity->AttachTo(previous);
        engine->Manager().RegisterEntity(entity);
        previous = entity;
      }
    }
    state.ResumeTiming();
    engine->Manager().Update(0.0f);
  }
  state.SetItemsProcessed(state.iterations() * 40 * state.range(0));
}
BENCHMARK(BM_DeepChainsJoinTheManager)->Arg(64)->Arg(128)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
