#pragma once
// Sums the playing streams of one device into the device's output: 44100
// frames a second, two channels, float. Each stream is read at its own rate
// (linear resampling), mono goes to both channels, each is scaled by its
// volume; the sum is clamped to [-1, 1].
//
// Render runs on the output's thread (or in the test's Pump); the streams'
// main-thread calls take the same lock for short sections. Nothing here
// calls back into the engine.
#include <mutex>
#include <vector>

namespace port::audio {

class MixerStream;

class Mixer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  // Writes frames × 2 samples.
  void Render(float* out, int frames);

  std::mutex& Lock() { return mMutex; }
  // With the lock held by the caller.
  void Add(MixerStream* stream);
  void Remove(MixerStream* stream);

 private:
  std::mutex mMutex;
  std::vector<MixerStream*> mStreams;
};

}  // namespace port::audio
