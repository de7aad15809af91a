#pragma once
#include <cstdint>
#include <memory>

#include "port/audio/Backend.h"
#include "port/os/SdlSubsystem.h"

namespace port::audio {

// SDL's audio device (44100 Hz, 2 channels, float, 1024-frame blocks, no
// format changes allowed), unpaused at once; its callback renders the mixer
// on SDL's thread. Closing waits for a callback in flight.
class SdlBackend final : public Backend {
 public:
  // Null, with the SDL error in the platform log, when no device opens.
  static std::unique_ptr<Backend> Open(Mixer& mixer);
  ~SdlBackend() override;

 private:
  SdlBackend() : mAudio(os::SdlSubsystem::Audio) {}
  os::SdlSubsystem mAudio;
  uint32_t mDevice = 0;
};

}  // namespace port::audio
