// The audio mixer's cost: 32 playing streams, 16 decoded whole and 16 Ogg
// Vorbis streams read while they play, mixed in the output's 1024-frame
// blocks for 10 s of audio on the manual back end. The processor time of
// one iteration over 10 is the mixer's share of one core (the counter
// cpu_per_audio_s). A second case mixes 32 streams decoded whole, to tell
// the mixing from the Vorbis decoding.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "port/audio/Backend.h"
#include "port/audio/MixingFactory.h"
#include "port/testing/AudioFixtures.h"
#include "port/testing/Headless.h"

namespace {

using namespace port::audio;

constexpr int kRate = 44100;
constexpr int kSeconds = 10;
constexpr int kBlock = 1024;

struct Files {
  std::string wav, ogg;
};

const Files& FixtureFiles() {
  static const Files files = [] {
    const std::string folder = port::testing::MakeTempFolder("bench_audio");
    const std::vector<float> tone = port::testing::Sine(kRate * kSeconds, 2, kRate, 330.0f, 0.05f);
    Files f{folder + "tone.wav", folder + "tone.ogg"};
    port::testing::WriteBytes(f.wav, port::testing::WavBytes(kRate, 2, 16, tone));
    port::testing::WriteBytes(f.ogg, port::testing::OggVorbisBytes(kRate, 2, tone));
    return f;
  }();
  return files;
}

void BM_MixStreams(benchmark::State& state) {
  const int streamed = static_cast<int>(state.range(0));
  const Files& files = FixtureFiles();
  MixingFactory factory(ManualBackend::Make);
  for (auto _ : state) {
    state.PauseTiming();
    DevicePtr device = factory.OpenDevice("", "global=false");
    ManualBackend* output = ManualBackendOf(device);
    std::vector<OutputStreamPtr> streams;
    for (int i = 0; i < 32; ++i) {
      const bool isStreamed = i < streamed;
      OutputStreamPtr stream =
          factory.OpenSound(device, factory.OpenSampleSource(isStreamed ? files.ogg : files.wav, 0), isStreamed);
      stream->setRepeat(true);
      stream->setVolume(0.5f);
      stream->play();
      streams.push_back(stream);
    }
    state.ResumeTiming();

    for (int done = 0; done < kRate * kSeconds; done += kBlock) {
      benchmark::DoNotOptimize(output->Pump(kBlock).data());
    }

    state.PauseTiming();
    streams.clear();
    device.reset();
    state.ResumeTiming();
  }
  state.counters["cpu_per_audio_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixStreams)->Arg(16)->Arg(0)->ArgName("streamed_ogg")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
