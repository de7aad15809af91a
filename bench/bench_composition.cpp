// One frame of a composition through the entity manager: a sequence of 300
// image elements in chains of parent elements, updated and drawn. "Moving":
// every element's effector moves and turns it, so every matrix is
// recomputed; "Still": only the clock runs, so the cached matrices are kept.
// "ResolveParents": a sequence of 8000 named elements resolves 80000 parent
// names given for children it does not hold.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/Composition/CCompositionSequence.h"
#include "Kestrum/Engine/Effectors/CAnimationEffectorEx.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/RenderContext.h"
#include "bench/SceneEngine.h"

namespace {

using Kestrum::CCompositionElement;
using ZOLTFramework::CAnimationEffector;

using bench::SceneEngine;

// 100 chains of three elements: each element's parent is the one before it.
void BuildComposition(EntityManager& manager, bool moving) {
  auto* root = new ZOLTFramework::CEntity();
  manager.RegisterEntity(root);
  auto* sequence = Kestrum::CreateCompositionSequence();
  for (int chain = 0; chain < 100; ++chain) {
    CCompositionElement* parent = nullptr;
    for (int depth = 0; depth < 3; ++depth) {
      auto animation = std::make_shared<Kestrum::CAnimation>(Kestrum::TexturePtr(), 8, 10.0f, 0.0f, 0.0f, 32.0f, 32.0f);
      auto* element = new CCompositionElement(animation);
      element->SetXY(static_cast<float>(chain * 10), static_cast<float>(depth * 20));
      if (moving) {
        Kestrum::CAnimationEffectorEx* effector = element->GetEffector();
        effector->SetKey(CAnimationEffector::TRACK_X, 0, 0);
        effector->SetKey(CAnimationEffector::TRACK_X, 10, 500);
        effector->SetKey(CAnimationEffector::TRACK_ANGLE, 0, 0);
        effector->SetKey(CAnimationEffector::TRACK_ANGLE, 10, 6);
      }
      if (parent) element->SetParentElement(parent);
      sequence->AddElement(element);
      parent = element;
    }
  }
  sequence->SetDuration(1e6f);
  sequence->AttachTo(root);
  sequence->Play();
  manager.Update(0.0f);
}

void CompositionFrame(benchmark::State& state, bool moving) {
  SceneEngine engine;
  Kestrum::CRenderContext context;
  Kestrum::CRenderContext::SetOverrideContext(&context);
  BuildComposition(engine.Manager(), moving);
  for (auto _ : state) {
    context.NextFrameId();
    engine.Manager().Update(0.016f);
    engine.Manager().Render();
  }
  state.SetItemsProcessed(state.iterations() * 300);
  Kestrum::CRenderContext::SetOverrideContext(nullptr);
}

void BM_CompositionFrameMoving(benchmark::State& state) { CompositionFrame(state, true); }
void BM_CompositionFrameStill(benchmark::State& state) { CompositionFrame(state, false); }
BENCHMARK(BM_CompositionFrameMoving);
BENCHMARK(BM_CompositionFrameStill);

std::string Numbered(const char* stem, int i) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%06d", stem, i);
  return name;
}

void BM_ResolveParentsOfUnknownChildren(benchmark::State& state) {
  SceneEngine engine;
  auto* sequence = Kestrum::CreateCompositionSequence();
  for (int i = 1; i <= 8000; ++i) {
    auto* element = new CCompositionElement(nullptr);
    element->SetName(Numbered("element", i));
    sequence->AddElement(element);
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i <= 80000; ++i) sequence->RegisterParentInfo(Numbered("missing", i), Numbered("element", i % 8000 + 1));
    state.ResumeTiming();
    sequence->ResolveParents();
  }
  ZOLTFramework::CEntity::DeleteEntity(sequence);
}
BENCHMARK(BM_ResolveParentsOfUnknownChildren)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
