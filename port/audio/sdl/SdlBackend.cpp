/*
 * Opens SDL's default output device and unpauses it at once, so SDL's thread starts calling
 * Render, which fills each buffer from the mixer; destroying the backend closes the device.
 */
#include "port/audio/sdl/SdlBackend.h"

#include <SDL.h>

#include "port/audio/Mixer.h"
#include "port/services.h"

namespace port::audio {

namespace {

void Render(void* mixer, Uint8* stream, int bytes) {
  // SDL passes a byte count of interleaved floats; with two channels, 8192 bytes are 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
  static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

std::unique_ptr<Backend> SdlBackend::Open(Mixer& mixer) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  if (!backend->mAudio.Ok()) return nullptr;
  SDL_AudioSpec want{}, have{};
  want.freq = Mixer::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = 1024;
  want.callback = Render;
  // The mixer is held only as a raw pointer, so it must outlive the backend.
  want.userdata = &mixer;
  backend->mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (backend->mDevice == 0) {
    Log(LogLevel::Warning, std::string("audio: no output device: ") + SDL_GetError());
    return nullptr;
  }
  SDL_PauseAudioDevice(backend->mDevice, 0);
  return backend;
}

SdlBackend::~SdlBackend() {
  if (mDevice != 0) SDL_CloseAudioDevice(mDevice);
}

}  // namespace port::audio
