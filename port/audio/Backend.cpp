/*
 * Lets a test drive a mixing device by hand: Pump renders an exact block from the device's mixer,
 * and ManualBackendOf finds that back end from a device.
 */
#include "port/audio/Backend.h"

#include "port/audio/Mixer.h"
#include "port/audio/MixerDevice.h"

namespace port::audio {

std::vector<float> ManualBackend::Pump(int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * Mixer::kChannels);
  if (frames > 0) mMixer.Render(out.data(), frames);
  mRendered += frames;
  return out;
}

ManualBackend* ManualBackendOf(const DevicePtr& device) {
  auto* mixing = dynamic_cast<MixerDevice*>(device.get());
  return mixing ? dynamic_cast<ManualBackend*>(mixing->GetBackend()) : nullptr;
}

}  // namespace port::audio
