/*
 * Builds the mixing library's devices, sources and streams, and routes the namespace shortcuts
 * through the factory installed in Services(). A device only exists with a back end from the
 * maker; a stream needs a device and a source both made by this factory, and gets a decoded or
 * streamed frame store.
 */
#include "port/audio/MixingFactory.h"

#include "port/audio/MixerDevice.h"
#include "port/audio/MixerStream.h"
#include "port/audio/SndfileSource.h"
#include "port/services.h"

namespace port::audio {

DevicePtr MixingFactory::OpenDevice(const std::string& name, const std::string& parameters) {
  auto device = std::make_shared<MixerDevice>(parameters);
  // No maker, or a maker that gives null, means no device; the half-built device is dropped with
  // its mixer.
  std::unique_ptr<Backend> backend = mMaker ? mMaker(device->GetMixer()) : nullptr;
  if (!backend) return nullptr;
  device->SetBackend(std::move(backend));
  return device;
}

SampleSourcePtr MixingFactory::OpenSampleSource(const std::string& path, int fileFormat) {
  // The format argument is not used; libsndfile finds the format from the contents.
  return SndfileSource::Open(path);
}

OutputStreamPtr MixingFactory::OpenSound(const DevicePtr& device, const SampleSourcePtr& source,
                                         bool streaming) {
  auto* mixing = dynamic_cast<MixerDevice*>(device.get());
  auto file = std::dynamic_pointer_cast<SndfileSource>(source);
  // A null device or source, or one made by another factory, gives no stream.
  if (!mixing || !file) return nullptr;
  std::unique_ptr<FrameStore> frames;
  if (streaming) {
    frames = std::make_unique<StreamedFrames>(file);
  } else {
    frames = DecodedFrames::Decode(*file);
    if (!frames) {
      Log(LogLevel::Warning, "audio: nothing could be decoded from \"" + file->Path() + "\"");
      return nullptr;
    }
    // Once decoded, the file is closed so the stream keeps no decoder; a streamed store keeps
    // reading through the open file.
    file->CloseUntilRead();
  }
  // The stream holds the device, so the mixer it registers with outlives it.
  return std::make_shared<MixerStream>(device, mixing->GetMixer(), source, std::move(frames));
}

DevicePtr OpenDevice(const std::string& name, const std::string& parameters) {
  IFactory* factory = Services().audio;
  return factory ? factory->OpenDevice(name, parameters) : nullptr;
}

SampleSourcePtr OpenSampleSource(const std::string& path, int fileFormat) {
  IFactory* factory = Services().audio;
  return factory ? factory->OpenSampleSource(path, fileFormat) : nullptr;
}

OutputStreamPtr OpenSound(const DevicePtr& device, const SampleSourcePtr& source, bool streaming) {
  IFactory* factory = Services().audio;
  // Null arguments give null without reaching the factory.
  return factory && device && source ? factory->OpenSound(device, source, streaming) : nullptr;
}

}  // namespace port::audio
