#pragma once
#include <functional>
#include <memory>

#include "port/audio/Audio.h"
#include "port/audio/Backend.h"

namespace port::audio {

// The real audio library: libsndfile sources, streams mixed by the Mixer,
// drained by the back end each device gets from the maker (null: no device).
class MixingFactory final : public IFactory {
 public:
  using BackendMaker = std::function<std::unique_ptr<Backend>(Mixer&)>;
  explicit MixingFactory(BackendMaker maker) : mMaker(std::move(maker)) {}

  DevicePtr OpenDevice(const std::string& name, const std::string& parameters) override;
  SampleSourcePtr OpenSampleSource(const std::string& path, int fileFormat) override;
  OutputStreamPtr OpenSound(const DevicePtr& device, const SampleSourcePtr& source,
                            bool streaming) override;

 private:
  BackendMaker mMaker;
};

}  // namespace port::audio
