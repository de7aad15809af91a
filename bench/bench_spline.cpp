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

}  // namespace

BENCHMARK_MAIN();
