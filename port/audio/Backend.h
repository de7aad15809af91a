#pragma once
// What pulls the mixer's output: the SDL audio device on its own thread, or
// the test's hand, one exact number of frames at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "port/audio/Audio.h"

namespace port::audio {

class Mixer;

class Backend {
 public:
  virtual ~Backend() = default;
};

// Renders only when pumped; no thread, no clock.
class ManualBackend final : public Backend {
 public:
  explicit ManualBackend(Mixer& mixer) : mMixer(mixer) {}
  static std::unique_ptr<Backend> Make(Mixer& mixer) { return std::make_unique<ManualBackend>(mixer); }

  // The next frames of the mix, interleaved left, right.
  std::vector<float> Pump(int frames);
  int64_t FramesRendered() const { return mRendered; }

 private:
  Mixer& mMixer;
  int64_t mRendered = 0;
};

// The manual back end of a device of the mixing factory; null for any other.
ManualBackend* ManualBackendOf(const DevicePtr& device);

}  // namespace port::audio
