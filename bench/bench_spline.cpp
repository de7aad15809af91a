// The spline a script asks of MakePositionKeysBySpline, set on a keyframe
// effector: the cost per key should not grow with the number of steps, so
// that the call stays linear in the keys it makes.
#include <benchmark/benchmark.h>

#include "Kestrum/Core/ScriptUtils.h"
#include "ZOLTFramework/CAnimationEffector.h"
#include "hge/hgeVector.h"

namespace {

void BM_SplineKeys(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  const hgeVector p0(0, 0), p1(0, 100), p3(100, 100), p2(100, 0);
  for (auto _ : state) {
    state.PauseTiming();
    auto* effector = new ZOLTFramework::CAnimationEffector();
    state.ResumeTiming();
    Kestrum::MakePositionKeysBySpline(effector, p0, p1, p3, p2, steps, 2.0f, 0.0f);
    state.PauseTiming();
    delete effector;
    state.ResumeTiming();
  }
  // Seconds per key set (two keys a step, on the x and y tracks).
  state.counters["per_key"] = benchmark::Counter(2.0 * (steps + 1),
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_SplineKeys)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Durations that run backwards: each key is earlier than every key before it.
void BM_SplineKeysBackwards(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  const hgeVector p0(0, 0), p1(0, 100), p3(100, 100), p2(100, 0);
  for (auto _ : state) {
    auto* effector = new ZOLTFramework::CAnimationEffector();
    Kestrum::MakePositionKeysBySpline(effector, p0, p1, p3, p2, steps, -1.0f, 0.0f);
    delete effector;
  }
  state.SetItemsProcessed(state.iterations() * 2 * (steps + 1));
}
BENCHMARK(BM_SplineKeysBackwards)->Arg(1000)->Arg(20000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same backward spline set twice: each key of the second replaces one
// of the first.
void BM_SplineKeysReplacingKeys(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  const hgeVector p0(0, 0), p1(0, 100), p3(100, 100), p2(100, 0);
  for (auto _ : state) {
    state.PauseTiming();
    auto* effector = new ZOLTFramework::CAnimationEffector();
    Kestrum::MakePositionKeysBySpline(effector, p0, p1, p3, p2, steps, -1.0f, 0.0f);
    state.ResumeTiming();
    Kestrum::MakePositionKeysBySpline(effector, p0, p1, p3, p2, steps, -1.0f, 0.0f);
    state.PauseTiming();
    delete effector;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 2 * (steps + 1));
}
BENCHMARK(BM_SplineKeysReplacingKeys)->Arg(1000)->Arg(20000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
