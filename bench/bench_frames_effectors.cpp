// One frame's update of 300 frames effectors bouncing for ever between two
// keys 1e-30 s apart (mode 12), the table a script gives when it asks for
// more frame steps a second than any count can hold.
//
// Run (from the source folder):
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=ON && cmake --build build/release -j 4 --target bench_frames_effectors && build/release/bench/bench_frames_effectors
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Kestrum/Engine/Effectors/CFramesEffector.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/hgeAnimation.h"
#include "bench/SceneEngine.h"

namespace {

using bench::SceneEngine;

void BM_FrameOfShortStepEffectors(benchmark::State& state) {
  SceneEngine engine;
  std::vector<std::unique_ptr<hgeAnimation>> animations;
  for (int i = 0; i < 300; ++i) {
    animations.push_back(std::make_unique<hgeAnimation>(0, 4, 1.0f, 0.0f, 0.0f, 8.0f, 8.0f));
    auto* target = new ZOLTFramework::CEntity();
    engine.Manager().RegisterEntity(target);
    Kestrum::CFramesEffector* effector = Kestrum::CreateFramesEffector();
    effector->SetMode(12);
    effector->SetKey(0, 0);
    effector->SetKey(1e-30f, 1);
    effector->Drive(target, animations.back().get());
    effector->Play();
  }
  engine.Manager().Update(0.0f);
  for (auto _ : state) engine.Manager().Update(1.0f / 60);
  benchmark::DoNotOptimize(animations.front()->GetFrame());
}
BENCHMARK(BM_FrameOfShortStepEffectors)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
