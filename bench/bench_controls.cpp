// Controls as their count grows:
// - the game's end with many controls: the entity manager deletes every one,
//   and each leaves the list of controls;
// - a frame with many controls piled under the mouse, all on one layer and
//   Z: each decides whether it has the mouse (the worst case of the hover:
//   every one takes it in its turn).
//
// Run (from the source folder):
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=ON && cmake --build build/release -j 4 --target bench_controls && build/release/bench/bench_controls
#include <benchmark/benchmark.h>

#include <memory>

#include "Kestrum/Engine/CGUIControl.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "bench/SceneEngine.h"

namespace {

using bench::SceneEngine;

void BM_GameEndWithManyControls(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<SceneEngine>();
    for (int64_t i = 0; i < state.range(0); ++i) engine->Manager().RegisterEntity(new Kestrum::CGUIControl());
    engine->Manager().Update(0.0f);
    state.ResumeTiming();
    engine.reset();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameEndWithManyControls)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_FrameWithControlsUnderTheMouse(benchmark::State& state) {
  SceneEngine engine;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* control = new Kestrum::CGUIControl();
    control->SetRect(0, 0, 50, 50);
    control->SetXY(100, 100);
    engine.Manager().RegisterEntity(control);
  }
  engine.mMouseX = engine.mMouseY = 100;
  engine.Manager().Update(0.0f);  // they join
  for (auto _ : state) engine.Manager().Update(0.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithControlsUnderTheMouse)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
