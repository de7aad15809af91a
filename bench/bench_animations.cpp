// One frame's update of 130 playing animations whose scripts set frame rates
// from 2^24 to 2^33 frames a second: each animation takes all the frame
// steps of 1/60 s in one update.
//
// Run (from the source folder):
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=ON && cmake --build build/release -j 4 --target bench_animations && build/release/bench/bench_animations
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "hge/hgeAnimation.h"

namespace {

void BM_FrameOfFastAnimations(benchmark::State& state) {
  std::vector<std::unique_ptr<hgeAnimation>> animations;
  const int modes[] = {hgeAnimation::LOOP, hgeAnimation::PINGPONG | hgeAnimation::LOOP,
                       hgeAnimation::REVERSE | hgeAnimation::LOOP};
  for (int i = 0; i < 130; ++i) {
    const float fps = std::ldexp(1.0f, 24 + i % 10);
    animations.push_back(std::make_unique<hgeAnimation>(0, 7 + i, fps, 0.0f, 0.0f, 16.0f, 16.0f));
    animations.back()->SetMode(modes[i % 3]);
    animations.back()->Play();
    animations.back()->Update(0.0f);
  }
  for (auto _ : state) {
    for (auto& animation : animations) animation->Update(1.0f / 60);
  }
  benchmark::DoNotOptimize(animations.front()->GetFrame());
}
BENCHMARK(BM_FrameOfFastAnimations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
