#pragma once
#include <memory>
#include <string>

#include "port/audio/Audio.h"
#include "port/audio/Backend.h"
#include "port/audio/Mixer.h"

namespace port::audio {

// A device of the mixing factory: the mixer and the back end that drains it.
class MixerDevice final : public IDevice {
 public:
  explicit MixerDevice(std::string parameters) : mParameters(std::move(parameters)) {}
  const std::string& parameters() const override { return mParameters; }
  Mixer& GetMixer() { return mMixer; }
  Backend* GetBackend() const { return mBackend.get(); }
  void SetBackend(std::unique_ptr<Backend> backend) { mBackend = std::move(backend); }

 private:
  std::string mParameters;
  Mixer mMixer;
  // Declared after the mixer, so the output stops before the mixer goes.
  std::unique_ptr<Backend> mBackend;
};

}  // namespace port::audio
